#include "tools/composer/value_table.h"

#include <stdexcept>
#include <string>

#include "app/whole_number.h"

namespace volmira::composer {

int ValueTable::at(int frame) const {
  if (values.empty()) return 0;
  if (frame < length()) return values[static_cast<size_t>(frame)];
  if (loop < 0) return values.back();
  const int span = length() - loop;
  return values[static_cast<size_t>(loop + (frame - length()) % span)];
}

int read_number(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const std::optional<int> value = parse_whole_number<int>(word);
  if (!value) throw std::invalid_argument("not a number: \"" + std::string(word) + "\"");
  return *value;
}

namespace {

void check_length(const std::vector<int>& values, int64_t added, int repeat) {
  if (static_cast<int64_t>(values.size()) + added * repeat > longest_sequence) {
    throw std::invalid_argument("a table longer than " + std::to_string(longest_sequence) +
                                " values");
  }
}

// Appends the values of one word of a table.
void append_word(std::string_view word, const ValueReader& read, std::vector<int>& values) {
  int repeat = 1;
  if (const size_t star = word.rfind('*'); star != std::string_view::npos) {
    repeat = read_number(word.substr(star + 1));
    word = word.substr(0, star);
    if (repeat < 1) throw std::invalid_argument("repeat count below 1");
  }
  if (const size_t dots = word.find(".."); dots != std::string_view::npos) {
    const int from = read_number(word.substr(0, dots));
    const int to = read_number(word.substr(dots + 2));
    const int step = from <= to ? 1 : -1;
    check_length(values, (int64_t{to} - from) * step + 1, repeat);
    for (int v = from;; v += step) {
      values.insert(values.end(), static_cast<size_t>(repeat), v);
      if (v == to) break;
    }
    return;
  }
  check_length(values, 1, repeat);
  values.insert(values.end(), static_cast<size_t>(repeat), read(word));
}

}  // namespace

ValueTable read_value_table(const std::vector<std::string>& words, const ValueReader& read) {
  ValueTable table;
  for (const std::string& word : words) {
    if (word == "|") {
      if (table.loop >= 0) throw std::invalid_argument("more than one loop mark \"|\"");
      table.loop = table.length();
      continue;
    }
    append_word(word, read, table.values);
  }
  if (table.values.empty()) throw std::invalid_argument("a table needs at least one value");
  if (table.loop == table.length()) throw std::invalid_argument("nothing after the loop mark");
  return table;
}

}  // namespace volmira::composer
