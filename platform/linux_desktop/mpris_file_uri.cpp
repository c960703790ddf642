#include "platform/linux_desktop/mpris_file_uri.h"

#include <glib.h>

namespace volmira {

std::optional<std::string> local_file_path(const char* uri) {
  gchar* host = nullptr;
  gchar* path = g_filename_from_uri(uri, &host, nullptr);
  std::optional<std::string> local;
  if (path != nullptr && (host == nullptr || g_ascii_strcasecmp(host, "localhost") == 0))
    local = path;
  g_free(host);
  g_free(path);
  return local;
}

}  // namespace volmira
