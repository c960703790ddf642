#include "tools/composer/song_parser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tools/composer/note_table.h"
#include "tools/composer/song_error.h"

namespace volmira::composer {

namespace {

using Words = std::vector<std::string>;

struct Line {
  int number = 0;
  Words words;
  std::string quoted;  // the text between the first and the last double quote
};

// A keyword line and the lines that belong to it.
struct Block {
  Line head;
  std::vector<Line> body;
};

const std::set<std::string> keywords{"song",  "title", "credit", "frames", "loop",
                                     "tempo", "fade",  "place",  "inst",   "orn",
                                     "drum",  "track", "echo",   "order"};

constexpr int lowest_title = 30, highest_title = 32;
constexpr int lowest_credit = 31, highest_credit = 32;
constexpr char lowest_text_code = 32, highest_text_code = 121;  // what the small font draws
// The information line shows 32 characters; the last stays blank, so that a space
// always parts one line from the next as they slide.
constexpr int visible_text = 31;

struct BuiltinOrnament {
  const char* name;
  std::vector<int> offsets;
};
const BuiltinOrnament builtin_ornaments[] = {
    {"maj", {0, 4, 7}},      {"min", {0, 3, 7}},      {"dom7", {0, 4, 7, 10}},
    {"min7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},
    {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},
    {"pow", {0, 7}},         {"oct", {0, 12}},        {"add9", {0, 4, 7, 14}},
    {"min9", {0, 3, 7, 14}}, {"maj6", {0, 4, 7, 9}},  {"min6", {0, 3, 7, 9}}};

Line read_line(const std::string& raw, int number) {
  Line line{number, {}, {}};
  const size_t open = raw.find('"'), close = raw.rfind('"');
  std::string plain = raw;
  if (open != std::string::npos && close > open) {
    line.quoted = raw.substr(open + 1, close - open - 1);
    plain = raw.substr(0, open) + raw.substr(close + 1);
  }
  plain = plain.substr(0, plain.find(';'));
  std::istringstream in(plain);
  for (std::string word; in >> word;) line.words.push_back(word);
  return line;
}

std::vector<Block> read_blocks(const std::string& text) {
  std::vector<Block> blocks;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    Line line = read_line(raw, ++number);
    if (line.words.empty()) continue;
    if (keywords.count(line.words.front())) {
      blocks.push_back({line, {}});
    } else if (blocks.empty()) {
      throw SongError(number, "expected a keyword, found \"" + line.words.front() + "\"");
    } else {
      blocks.back().body.push_back(line);
    }
  }
  return blocks;
}

bool is_name(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

// Name-to-index lookups for the three kinds of named things.
struct Names {
  std::map<std::string, int> instruments, ornaments, tracks;
};

int find_name(const std::map<std::string, int>& names, const std::string& name, const char* kind,
              int line) {
  const auto found = names.find(name);
  if (found == names.end())
    throw SongError(line, std::string("unknown ") + kind + " \"" + name + "\"");
  return found->second;
}

void define_name(std::map<std::string, int>& names, const std::string& name, int index,
                 const char* kind, int line) {
  if (!is_name(name)) throw SongError(line, std::string("bad ") + kind + " name \"" + name + "\"");
  if (!names.emplace(name, index).second) {
    throw SongError(line, std::string(kind) + " \"" + name + "\" defined twice");
  }
}

struct DrumHit {
  int instrument;
  int semitone;
  int volume;
};

class Parser {
 public:
  Song parse(const std::string& text) {
    const std::vector<Block> blocks = read_blocks(text);
    for (const BuiltinOrnament& builtin : builtin_ornaments) {
      names_.ornaments[builtin.name] = static_cast<int>(song_.ornaments.size());
      song_.ornaments.push_back({builtin.name, {builtin.offsets, 0}});
    }
    // Definitions first, users after, so that names may be used before their definition.
    for (const char* pass : {"header", "inst", "orn", "drum", "track", "echo", "order"}) {
      for (const Block& block : blocks) read_block(block, pass);
    }
    check_header();
    return song_;
  }

 private:
  void read_block(const Block& block, std::string_view pass) {
    const std::string& keyword = block.head.words.front();
    const bool header = !(keyword == "inst" || keyword == "orn" || keyword == "drum" ||
                          keyword == "track" || keyword == "echo" || keyword == "order");
    if (header != (pass == "header") || (!header && keyword != pass)) return;
    const int line = block.head.number;
    try {
      if (header) {
        if (!block.body.empty()) throw SongError(block.body.front().number, "unexpected line");
        read_header(block.head);
      } else if (keyword == "inst") {
        read_instrument(block);
      } else if (keyword == "orn") {
        read_ornament(block.head);
      } else if (keyword == "drum") {
        read_drum(block.head);
      } else if (keyword == "track") {
        read_track(block);
      } else if (keyword == "echo") {
        read_echo(block.head);
      } else {
        read_order(block);
      }
    } catch (const std::invalid_argument& error) {
      throw SongError(line, error.what());
    }
  }

  static const std::string& argument(const Line& line, size_t index) {
    if (index >= line.words.size()) {
      throw SongError(line.number, "\"" + line.words.front() + "\" needs more arguments");
    }
    return line.words[index];
  }

  void read_header(const Line& line) {
    const std::string& keyword = line.words.front();
    if (keyword == "title" || keyword == "credit") {
      (keyword == "title" ? song_.title : song_.credit) = line.quoted;
      seen_.insert(keyword);
      return;
    }
    if (keyword == "tempo") {
      song_.tempo = read_tempo(Words(line.words.begin() + 1, line.words.end()), line.number);
      return;
    }
    if (keyword == "place") {
      std::string letters;
      for (size_t w = 1; w < line.words.size(); ++w) letters += line.words[w];
      song_.placement = read_placement(letters, line.number);
      return;
    }
    const int value = read_number(argument(line, 1));
    if (keyword == "song") song_.id = value;
    if (keyword == "frames") song_.frames = value;
    if (keyword == "loop") song_.loop_frame = value;
    if (keyword == "fade") song_.fade = value;
    seen_.insert(keyword);
  }

  static std::vector<int> read_tempo(const Words& words, int line) {
    std::vector<int> tempo;
    for (const std::string& word : words) {
      tempo.push_back(read_number(word));
      if (tempo.back() < 1) throw SongError(line, "a row lasts at least one frame");
    }
    if (tempo.empty()) throw SongError(line, "tempo needs a value");
    return tempo;
  }

  // Three letters, a permutation of A, B and C: where written A, B and C sound.
  static Placement read_placement(const std::string& letters, int line) {
    Placement placement{};
    std::set<char> seen;
    for (size_t w = 0; w < letters.size() && w < channel_count; ++w) {
      placement[w] = letters[w] - 'A';
      seen.insert(letters[w]);
    }
    if (letters.size() != channel_count || seen != std::set<char>{'A', 'B', 'C'}) {
      throw SongError(line,
                      "place needs the letters A, B and C, each once, not \"" + letters + "\"");
    }
    return placement;
  }

  static void check_text(const std::string& text, int lowest, int highest, const char* what) {
    const int length = static_cast<int>(text.size());
    if (length < lowest || length > highest) {
      throw SongError(0, std::string(what) + " has " + std::to_string(length) +
                             " characters, not " + std::to_string(lowest) + " to " +
                             std::to_string(highest));
    }
    if (length > visible_text && text.find_first_not_of(' ', visible_text) != std::string::npos) {
      throw SongError(0, std::string(what) + " shows more than " + std::to_string(visible_text) +
                             " characters: the 32nd must be blank");
    }
    for (char c : text) {
      if (c < lowest_text_code || c > highest_text_code) {
        throw SongError(
            0, std::string(what) + " has the character '" + c + "', outside codes 32 to 121");
      }
    }
  }

  void check_header() const {
    for (const char* required : {"song", "title", "credit", "frames", "loop"}) {
      if (!seen_.count(required)) throw SongError(0, std::string("missing \"") + required + "\"");
    }
    check_text(song_.title, lowest_title, highest_title, "title");
    check_text(song_.credit, lowest_credit, highest_credit, "credit");
    if (song_.frames < 2 || song_.frames > 65535) throw SongError(0, "frames must be 2..65535");
    if (song_.loop_frame < 0 || song_.loop_frame > 65535) throw SongError(0, "loop out of range");
    if (song_.fade < 0 || song_.fade >= song_.frames) throw SongError(0, "fade out of range");
    if (song_.order.empty()) throw SongError(0, "the order list is empty");
  }

  static int read_volume_value(std::string_view word) {
    if (word == "e") return envelope_amplitude;
    const int value = read_number(word);
    if (value < 0 || value > 15) throw std::invalid_argument("volume outside 0..15");
    return value;
  }

  // "-", "T", "N<period>", "TN<period>", or "N/<divisor>" and "TN/<divisor>" for a
  // noise period that follows the note.
  static int read_mix_value(std::string_view word) {
    if (word == "-") return mix_value(false, false, 0);
    if (word == "T") return mix_value(true, false, 0);
    const bool tone = word.rfind("TN", 0) == 0;
    if (!tone && word.rfind('N', 0) != 0) throw std::invalid_argument("bad mix value");
    word.remove_prefix(tone ? 2 : 1);
    if (word.rfind('/', 0) == 0) {
      const int divisor = read_number(word.substr(1));
      if (divisor < 1 || divisor > highest_noise_divisor) {
        throw std::invalid_argument("noise divisor outside 1.." +
                                    std::to_string(highest_noise_divisor));
      }
      return mix_value(tone, true, divisor) | mix_noise_follows_note;
    }
    const int period = read_number(word);
    if (period < 0 || period > 31) throw std::invalid_argument("noise period outside 0..31");
    return mix_value(tone, true, period);
  }

  static int read_envelope_period(std::string_view word) {
    const int value = read_number(word);
    if (value < 1 || value > highest_envelope_period) {
      throw std::invalid_argument("envelope period outside 1.." +
                                  std::to_string(highest_envelope_period));
    }
    return value;
  }

  // "env SHAPE" locks the period to the note, "env SHAPE PERIOD" fixes it, "env
  // share" follows the envelope another channel drives.
  static void read_envelope(const Words& values, Envelope& envelope) {
    if (values.empty() || values.size() > 2)
      throw std::invalid_argument("env needs SHAPE [PERIOD] or share");
    if (envelope.used() || envelope.shares) throw std::invalid_argument("a second env");
    if (values[0] == "share") {
      if (values.size() > 1) throw std::invalid_argument("env share takes no period");
      envelope.shares = true;
      return;
    }
    envelope.shape = read_number(values[0]);
    if (envelope.shape < 0 || envelope.shape > 15) {
      throw std::invalid_argument("envelope shape outside 0..15");
    }
    if (values.size() == 2) {
      if (!envelope.locked()) throw std::invalid_argument("a second period");
      envelope.periods = {{read_envelope_period(values[1])}};
    }
  }

  void read_instrument(const Block& block) {
    Instrument instrument;
    instrument.name = argument(block.head, 1);
    define_name(names_.instruments, instrument.name, static_cast<int>(song_.instruments.size()),
                "instrument", block.head.number);
    bool has_volume = false, has_offsets = false;
    for (const Line& line : block.body) {
      const std::string& key = line.words.front();
      const Words values(line.words.begin() + 1, line.words.end());
      try {
        if (key == "vol") {
          instrument.volume = read_value_table(values, read_volume_value);
          has_volume = true;
        } else if (key == "arp") {
          instrument.arpeggio = read_value_table(values, read_number);
        } else if (key == "pitch") {
          instrument.pitch = read_value_table(values, read_number);
        } else if (key == "mix") {
          instrument.mix = read_value_table(values, read_mix_value);
        } else if (key == "rel") {
          const ValueTable release = read_value_table(values, read_volume_value);
          if (release.loops()) throw std::invalid_argument("rel plays once: no \"|\"");
          instrument.release = release.values;
        } else if (key == "vib") {
          if (values.size() != 3) throw std::invalid_argument("vib needs DELAY CENTS CYCLE");
          instrument.vibrato = {read_number(values[0]), read_number(values[1]),
                                read_number(values[2])};
          if (instrument.vibrato.cycle < 1) throw std::invalid_argument("vib cycle below 1");
        } else if (key == "env") {
          read_envelope(values, instrument.envelope);
        } else if (key == "eper") {
          if (!instrument.envelope.locked()) throw std::invalid_argument("a second period");
          instrument.envelope.periods = read_value_table(values, read_envelope_period);
        } else if (key == "eoff") {
          instrument.envelope.offsets = read_value_table(values, read_number);
          has_offsets = true;
        } else if (key == "detune") {
          if (values.size() != 1) throw std::invalid_argument("detune needs CENTS");
          instrument.detune_cents = read_number(values[0]);
        } else {
          throw std::invalid_argument("unknown instrument line \"" + key + "\"");
        }
      } catch (const std::invalid_argument& error) {
        throw SongError(line.number, error.what());
      }
    }
    if (!has_volume) throw SongError(block.head.number, "instrument without a vol table");
    const auto uses_envelope = [](const std::vector<int>& values) {
      for (int v : values) {
        if (v == envelope_amplitude) return true;
      }
      return false;
    };
    const Envelope& envelope = instrument.envelope;
    if (!envelope.used() && !envelope.shares &&
        (uses_envelope(instrument.volume.values) || uses_envelope(instrument.release))) {
      throw SongError(block.head.number, "volume 'e' needs an env shape or env share");
    }
    if (!envelope.used() && !envelope.locked()) {
      throw SongError(block.head.number, "eper needs an env shape");
    }
    if (has_offsets && (!envelope.used() || !envelope.locked())) {
      throw SongError(block.head.number, "eoff needs an env shape locked to the note");
    }
    song_.instruments.push_back(instrument);
  }

  void read_ornament(const Line& line) {
    Ornament ornament{argument(line, 1), {}};
    define_name(names_.ornaments, ornament.name, static_cast<int>(song_.ornaments.size()),
                "ornament", line.number);
    ornament.offsets =
        read_value_table(Words(line.words.begin() + 2, line.words.end()), read_number);
    song_.ornaments.push_back(ornament);
  }

  void read_drum(const Line& line) {
    const std::string& letter = argument(line, 1);
    if (letter.size() != 1 || std::string_view(".=[]*").find(letter[0]) != std::string_view::npos) {
      throw SongError(line.number, "a drum letter is one character other than . = [ ] *");
    }
    const int instrument =
        find_name(names_.instruments, argument(line, 2), "instrument", line.number);
    const int semitone = read_note_alone(argument(line, 3), line.number);
    const int volume = line.words.size() > 4 ? read_volume_value(line.words[4]) : 15;
    if (!drums_.emplace(letter[0], DrumHit{instrument, semitone, volume}).second) {
      throw SongError(line.number, "drum letter defined twice");
    }
  }

  static int read_note_alone(const std::string& word, int line) {
    size_t length = 0;
    const auto semitone = parse_note_name(word, length);
    if (!semitone || length != word.size()) throw SongError(line, "bad note \"" + word + "\"");
    return *semitone;
  }

  // Reads "NAME" or "!VOL" words after a track's name.
  void read_track_defaults(Track& track, const Words& words, size_t from, int line) {
    for (size_t i = from; i < words.size(); ++i) {
      if (words[i][0] == '!') {
        track.volume = read_volume_value(std::string_view(words[i]).substr(1));
      } else {
        track.instrument = find_name(names_.instruments, words[i], "instrument", line);
      }
    }
  }

  void read_track(const Block& block) {
    Track track;
    track.name = argument(block.head, 1);
    define_name(names_.tracks, track.name, static_cast<int>(song_.tracks.size()), "track",
                block.head.number);
    read_track_defaults(track, block.head.words, 2, block.head.number);
    Words words;
    std::vector<int> word_lines;
    for (const Line& line : block.body) {
      for (const std::string& word : line.words) {
        words.push_back(word);
        word_lines.push_back(line.number);
      }
    }
    const std::vector<Lexeme> lexemes = split_groups(words, word_lines);
    size_t at = 0;
    track.rows = read_rows(lexemes, at);
    if (at != lexemes.size()) throw SongError(lexemes[at].line, "\"]\" without \"[\"");
    if (track.rows.empty()) throw SongError(block.head.number, "empty track");
    song_.tracks.push_back(track);
  }

  // A row word, or a group bracket ("[", or "]" with its repeat count).
  struct Lexeme {
    std::string text;
    int line;
  };

  static std::vector<Lexeme> split_groups(const Words& words, const std::vector<int>& lines) {
    std::vector<Lexeme> lexemes;
    for (size_t i = 0; i < words.size(); ++i) {
      std::string_view word = words[i];
      while (!word.empty() && word[0] == '[') {
        lexemes.push_back({"[", lines[i]});
        word.remove_prefix(1);
      }
      const size_t close = word.find(']');
      if (!word.substr(0, close).empty())
        lexemes.push_back({std::string(word.substr(0, close)), lines[i]});
      if (close != std::string_view::npos)
        lexemes.push_back({std::string(word.substr(close)), lines[i]});
    }
    return lexemes;
  }

  // Reads rows from `at` up to the end or to the "]" closing the group being read.
  std::vector<Row> read_rows(const std::vector<Lexeme>& lexemes, size_t& at) {
    std::vector<Row> rows;
    while (at < lexemes.size() && lexemes[at].text[0] != ']') {
      const Lexeme& lexeme = lexemes[at++];
      if (lexeme.text != "[") {
        append_rows(lexeme.text, lexeme.line, rows);
        continue;
      }
      const std::vector<Row> group = read_rows(lexemes, at);
      if (at == lexemes.size()) throw SongError(lexeme.line, "\"[\" without \"]\"");
      const std::string& close = lexemes[at++].text;
      const int count = close == "]"                ? 1
                        : close.rfind("]*", 0) == 0 ? read_number(close.substr(2))
                                                    : 0;
      if (count < 1) throw SongError(lexeme.line, "bad group repeat \"" + close + "\"");
      append_repeated(group, count, lexeme.line, rows);
    }
    return rows;
  }

  void append_rows(const std::string& token, int line, std::vector<Row>& rows) {
    std::string_view word = token;
    int repeat = 1;
    if (const size_t star = word.rfind('*'); star != std::string_view::npos) {
      repeat = read_number(word.substr(star + 1));
      if (repeat < 1) throw SongError(line, "repeat count below 1");
      word = word.substr(0, star);
    }
    if (word.empty()) throw SongError(line, "bad row \"" + token + "\"");
    append_repeated(read_token(word, line), repeat, line, rows);
  }

  static void append_repeated(const std::vector<Row>& unit, int count, int line,
                              std::vector<Row>& rows) {
    if (static_cast<int64_t>(rows.size()) + static_cast<int64_t>(unit.size()) * count >
        longest_sequence) {
      throw SongError(line, "a track longer than " + std::to_string(longest_sequence) + " rows");
    }
    for (int i = 0; i < count; ++i) rows.insert(rows.end(), unit.begin(), unit.end());
  }

  std::vector<Row> read_token(std::string_view word, int line) {
    if (word[0] == ':') return read_drum_string(word.substr(1), line);
    if (word[0] == '.' || word[0] == '=') {
      Row row{word[0] == '.' ? Row::Kind::hold : Row::Kind::off};
      for (std::string_view rest = word.substr(1); !rest.empty();) {
        if (rest[0] != '/') throw SongError(line, "bad row \"" + std::string(word) + "\"");
        const size_t end = rest.find('/', 1);
        read_effect(rest.substr(1, end == std::string_view::npos ? end : end - 1), row, line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
      }
      if (row.kind == Row::Kind::hold && row.effects.delay != no_effect) {
        throw SongError(line, "a note delay needs a note or a note-off");
      }
      return {row};
    }
    return {read_note(word, line)};
  }

  // One effect of a row's column: vS[:N] volume slide, pS[:N] pitch slide, rN
  // retrigger, dN note delay, cN note cut.
  static void read_effect(std::string_view effect, Row& row, int line) {
    const auto bad = [&] {
      return SongError(line, "bad row effect \"" + std::string(effect) + "\"");
    };
    if (effect.size() < 2) throw bad();
    const char kind = effect[0];
    std::string_view value = effect.substr(1);
    int every = 1;
    if (const size_t colon = value.find(':'); colon != std::string_view::npos) {
      if (kind != 'v' && kind != 'p') throw bad();
      every = read_number(value.substr(colon + 1));
      value = value.substr(0, colon);
    }
    const int amount = read_number(value);
    RowEffects& effects = row.effects;
    if (kind == 'v' || kind == 'p') {
      const int largest = kind == 'v' ? 15 : longest_tone_period;
      if (every < 1 || amount == 0 || amount < -largest || amount > largest) throw bad();
      (kind == 'v' ? effects.volume_slide : effects.pitch_slide) = amount;
      (kind == 'v' ? effects.volume_slide_every : effects.pitch_slide_every) = every;
      return;
    }
    if (amount < 1) throw bad();
    if (kind == 'r') {
      effects.retrigger = amount;
    } else if (kind == 'd') {
      effects.delay = amount;
    } else if (kind == 'c') {
      effects.cut = amount;
    } else {
      throw bad();
    }
  }

  std::vector<Row> read_drum_string(std::string_view letters, int line) {
    std::vector<Row> rows;
    for (char letter : letters) {
      if (letter == '.' || letter == '=') {
        rows.push_back(Row{letter == '.' ? Row::Kind::hold : Row::Kind::off});
        continue;
      }
      const auto hit = drums_.find(letter);
      if (hit == drums_.end()) throw SongError(line, std::string("unknown drum '") + letter + "'");
      Row row{Row::Kind::note, hit->second.semitone, false};
      row.instrument = hit->second.instrument;
      row.sticky_instrument = false;
      row.volume = hit->second.volume;
      row.sticky_volume = false;
      rows.push_back(row);
    }
    return rows;
  }

  Row read_note(std::string_view word, int line) {
    size_t length = 0;
    const auto semitone = parse_note_name(word, length);
    if (!semitone) throw SongError(line, "bad row \"" + std::string(word) + "\"");
    Row row{Row::Kind::note, *semitone};
    std::string_view rest = word.substr(length);
    while (!rest.empty()) {
      const char sigil = rest[0];
      size_t end = 1;
      while (end < rest.size() &&
             std::string_view("@~!&>/").find(rest[end]) == std::string_view::npos) {
        ++end;
      }
      const std::string value(rest.substr(1, end - 1));
      rest.remove_prefix(end);
      if (sigil == '@') {
        row.instrument = find_name(names_.instruments, value, "instrument", line);
      } else if (sigil == '~') {
        const size_t colon = value.find(':');
        row.ornament = find_name(names_.ornaments, value.substr(0, colon), "ornament", line);
        if (colon != std::string::npos) row.ornament_speed = read_number(value.substr(colon + 1));
        if (row.ornament_speed < 1) throw SongError(line, "ornament speed below 1");
      } else if (sigil == '!') {
        row.volume = read_volume_value(value);
        if (row.volume == envelope_amplitude) throw SongError(line, "row volume is 0..15");
      } else if (sigil == '&') {
        if (!value.empty()) throw SongError(line, "bad legato \"" + std::string(word) + "\"");
        row.legato = true;
      } else if (sigil == '>') {
        row.portamento_frames = read_number(value);
        if (row.portamento_frames < 1) throw SongError(line, "portamento lasts at least a frame");
        row.legato = true;
      } else if (sigil == '/') {
        read_effect(value, row, line);
      } else {
        throw SongError(line, "bad note modifier in \"" + std::string(word) + "\"");
      }
    }
    return row;
  }

  void read_echo(const Line& line) {
    Track echo;
    echo.name = argument(line, 1);
    define_name(names_.tracks, echo.name, static_cast<int>(song_.tracks.size()), "track",
                line.number);
    const int source_index = find_name(names_.tracks, argument(line, 2), "track", line.number);
    // Its own name is known already, but the echo itself not yet.
    if (source_index >= static_cast<int>(song_.tracks.size())) {
      throw SongError(line.number, "an echo cannot echo itself");
    }
    const Track source = song_.tracks[static_cast<size_t>(source_index)];
    const int delay = read_number(argument(line, 3));
    const std::string& volume_word = argument(line, 4);
    if (volume_word[0] != '!') throw SongError(line.number, "echo needs !VOL");
    echo.volume = read_volume_value(std::string_view(volume_word).substr(1));
    echo.instrument = source.instrument;
    if (line.words.size() > 5) {
      echo.instrument = find_name(names_.instruments, line.words[5], "instrument", line.number);
    }
    const int length = static_cast<int>(source.rows.size());
    if (delay < 0 || delay >= length) throw SongError(line.number, "echo delay out of range");
    echo.rows.assign(static_cast<size_t>(delay), Row{});
    echo.rows.insert(echo.rows.end(), source.rows.begin(), source.rows.end() - delay);
    for (Row& row : echo.rows) {
      if (row.kind != Row::Kind::note) continue;
      row.volume = echo.volume;
      row.sticky_volume = true;
      if (line.words.size() > 5) {
        row.instrument = echo.instrument;
        row.sticky_instrument = true;
      }
    }
    song_.tracks.push_back(echo);
  }

  int track_length(int track) const {
    return static_cast<int>(song_.tracks[static_cast<size_t>(track)].rows.size());
  }

  void read_step_word(const std::string& word, Step& step, int line) {
    if (word.rfind("tempo=", 0) == 0) {
      Words values;
      std::istringstream in(word.substr(6));
      for (std::string value; std::getline(in, value, ',');) values.push_back(value);
      step.tempo = read_tempo(values, line);
      return;
    }
    if (word.rfind("place=", 0) == 0) {
      step.placement = read_placement(word.substr(6), line);
      return;
    }
    if (word.rfind("len=", 0) == 0) {
      step.rows = read_number(word.substr(4));
      if (step.rows < 1) throw SongError(line, "a step has at least one row");
      return;
    }
    if (word[0] == 'x' && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]))) {
      step.repeat = read_number(word.substr(1));
      if (step.repeat < 1) throw SongError(line, "repeat count below 1");
      return;
    }
    const size_t colon = word.find(':');
    if (colon == std::string::npos) throw SongError(line, "bad order word \"" + word + "\"");
    const std::string channel = word.substr(0, colon);
    const bool overlay = channel.size() == 2 && channel[0] == 'D';
    const char letter = channel.empty() ? '\0' : channel.back();
    if (!(channel.size() == 1 || overlay) || letter < 'A' || letter > 'C') {
      throw SongError(line, "bad channel \"" + channel + "\" (A, B, C, DA, DB or DC)");
    }
    const size_t c = static_cast<size_t>(letter - 'A');
    std::string name = word.substr(colon + 1);
    int transpose = 0;
    if (const size_t sign = name.find_first_of("+-"); sign != std::string::npos) {
      transpose = read_number(name.substr(sign));
      name = name.substr(0, sign);
    }
    const int track = find_name(names_.tracks, name, "track", line);
    if (overlay) {
      if (step.overlay[c] >= 0) throw SongError(line, "two overlays for one channel");
      step.overlay[c] = track;
      if (transpose != 0) throw SongError(line, "overlays are not transposed");
    } else {
      if (step.track[c] >= 0) throw SongError(line, "two tracks for one channel");
      step.track[c] = track;
      step.transpose[c] = transpose;
    }
  }

  void read_order(const Block& block) {
    if (block.head.words.size() > 1) throw SongError(block.head.number, "order takes no arguments");
    for (const Line& line : block.body) {
      Step step;
      step.line = line.number;
      for (const std::string& word : line.words) read_step_word(word, step, line.number);
      if (step.rows == 0) {
        for (size_t c = 0; c < channel_count; ++c) {
          if (step.track[c] >= 0) step.rows = std::max(step.rows, track_length(step.track[c]));
          if (step.overlay[c] >= 0) step.rows = std::max(step.rows, track_length(step.overlay[c]));
        }
      }
      if (step.rows == 0) throw SongError(line.number, "a step without tracks needs len=");
      song_.order.push_back(step);
    }
  }

  Song song_;
  Names names_;
  std::set<std::string> seen_;
  std::map<char, DrumHit> drums_;
};

}  // namespace

Song parse_song(const std::string& text) {
  return Parser().parse(text);
}

}  // namespace volmira::composer
