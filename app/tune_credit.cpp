/*
 * Splits a credit line into artist and album by searching for fixed marks, without copying: the
 * results point into the caller's text, which must outlive them.
 */
#include "app/tune_credit.h"

#include <algorithm>

namespace volmira {
namespace {

constexpr std::string_view artist_mark = "by ";
constexpr std::string_view album_mark = " for ";
constexpr std::string_view part_ends[] = {album_mark, " in ", ",", " -", " ("};

// The text after `mark`, up to the first end of a part, unpadded; empty without
// the mark.
std::string_view part_after(std::string_view credit, std::string_view mark) {
  const size_t at = credit.find(mark);
  if (at == std::string_view::npos) return {};
  // The search for an end starts past the mark; otherwise " for " would end the album at its own
  // mark.
  const size_t from = at + mark.size();
  size_t end = credit.size();
  for (const std::string_view part_end : part_ends)
    end = std::min(end, credit.find(part_end, from));
  return without_padding(credit.substr(from, end - from));
}

}  // namespace

std::string_view without_padding(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

TuneCredit read_tune_credit(std::string_view credit) {
  // Tested apart from part_after, whose empty result could also mean a mark with nothing after it;
  // that case stays empty instead of taking the whole line.
  const bool names_artist = credit.find(artist_mark) != std::string_view::npos;
  return {names_artist ? part_after(credit, artist_mark) : without_padding(credit),
          part_after(credit, album_mark)};
}

}  // namespace volmira
