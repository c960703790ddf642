#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// Writes `bytes` to OUTDIR/<id>.bin, the form in which assets are committed under
// assets/data. Prints the failure and returns false when the file cannot be written.
bool write_asset(const std::string& outdir, int id, const std::vector<uint8_t>& bytes);

}  // namespace volmira
