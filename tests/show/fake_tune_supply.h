#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "show/tune_supply.h"

namespace volmira {

// A supply whose lists are handed in by the test and whose files are read when the
// test says so (at once, unless `read_later`); it keeps what the transport retires
// and records what it was asked for.
class FakeTuneSupply : public TuneSupply {
 public:
  void add_list(std::vector<std::string> files, std::vector<InfoLines> notices = {},
                bool continues = false) {
    auto list = std::make_unique<TuneList>();
    list->files = std::move(files);
    list->notices = std::move(notices);
    list->unplayable.assign(list->files.size(), 0);
    list->continues = continues;
    lists.push_back(std::move(list));
  }
  std::unique_ptr<TuneList> take_list() override {
    if (lists.empty()) return nullptr;
    std::unique_ptr<TuneList> list = std::move(lists.front());
    lists.erase(lists.begin());
    return list;
  }
  void retire(std::unique_ptr<TuneList> list) override { retired.push_back(std::move(list)); }
  const ReadTune* tune(const std::string& file, const std::string& ahead) override {
    asked.push_back(file);
    aheads.push_back(ahead);
    if (read_later && read.count(file) == 0) return nullptr;
    return &files.at(file);
  }

  std::vector<std::unique_ptr<TuneList>> lists;
  std::vector<std::unique_ptr<TuneList>> retired;
  std::map<std::string, ReadTune> files;
  bool read_later = false;
  std::map<std::string, bool> read;  // with read_later: the files read so far
  std::vector<std::string> asked;
  std::vector<std::string> aheads;
};

}  // namespace volmira
