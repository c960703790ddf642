// The embedded assets of the Windows build: resources of type RAWWDATA in the
// executable itself, one per identifier, used in place.
#include <windows.h>

#include "assets/asset_lookup.h"

namespace volmira {

AssetView find_asset(uint16_t id) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "RAWWDATA");
  if (resource == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, static_cast<size_t>(SizeofResource(module, resource))};
}

}  // namespace volmira
