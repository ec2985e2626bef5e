// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/script_import.h"

// Sections: the interchange table, the line blocks, the interchange links, the import itself.
// The whole script is read and checked first; only then is the network built, all at once, so
// that what it will take is known and checked first and a broken script leaves the network
// untouched.

#include <algorithm>
#include <cassert>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/loading_memory.h"
#include "files/script_lines.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/station_index.h"
#include "text/name_compare.h"

namespace {

constexpr const char* interchangeTypeName = "<Intersection>";
constexpr uint16_t scriptTypeSpeed = 100;
// Changing between two lines for which the interchange table has no entry takes 1 second.
constexpr int16_t defaultChangeTime = 1;

bool IsEndLine(const std::string& line) {
  return !line.empty() && line[0] == '*';
}

// The first character of a line as a line code; an empty line gives the code NUL.
unsigned char CodeOf(const std::string& line) {
  return line.empty() ? 0 : static_cast<unsigned char>(line[0]);
}

int16_t CheckedNumber(int32_t number, const char* lineKind) {
  if (number > maxScriptNumber) {
    throw InputError("number above " + std::to_string(maxScriptNumber) + " on a " + lineKind);
  }
  return static_cast<int16_t>(number);
}

// ---- The interchange table: the first entry for a pair of codes gives its change time.

class InterchangeTable {
 public:
  void Add(unsigned char fromCode, unsigned char toCode, int16_t time) {
    entries_.push_back({Key(fromCode, toCode), time});
  }
  // Keeps the first entry of every pair; called once all entries are added.
  void Seal() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    const auto last = std::unique(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.key == b.key; });
    entries_.erase(last, entries_.end());
  }

  int16_t ChangeTime(unsigned char fromCode, unsigned char toCode) const {
    const uint16_t key = Key(fromCode, toCode);
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Entry& entry, uint16_t wanted) { return entry.key < wanted; });
    return found != entries_.end() && found->key == key ? found->time : defaultChangeTime;
  }

 private:
  struct Entry {
    uint16_t key;
    int16_t time;
  };
  static uint16_t Key(unsigned char fromCode, unsigned char toCode) {
    return static_cast<uint16_t>(fromCode << 8 | toCode);
  }
  std::vector<Entry> entries_;  // by key once sealed
};

InterchangeTable ReadInterchangeTable(ScriptLineReader& reader) {
  InterchangeTable table;
  std::string line;
  for (;;) {
    reader.NextScriptLine(line, {"the end line of the interchange table"});
    if (IsEndLine(line)) break;
    if (line.size() < 3) {
      std::string message = "pair line too short: it needs a from-code, a separator and a to-code";
      // A short file with LF line ends reads as one short line: say what is really wrong.
      if (line.find('\n') != std::string::npos) {
        message += " (lines end in CR LF; this file seems to use LF only)";
      }
      throw InputError(message);
    }
    const unsigned char fromCode = CodeOf(line);
    const unsigned char toCode = static_cast<unsigned char>(line[2]);
    const int32_t number = reader.NextScriptLine(line, {"the time line of an interchange entry"});
    table.Add(fromCode, toCode, CheckedNumber(number, "time line"));
    // An end line in place of the time closes the table; its entry stays, with the time -1.
    if (IsEndLine(line)) break;
  }
  table.Seal();
  return table;
}

// ---- The line blocks: one type per block, one node per station, line links both ways.

// What the line blocks make, in script order.
struct LinePlan {
  std::vector<std::string> typeNames;
  std::vector<std::string> nodeNames;
  // Per node, the line code that the interchange table is searched with.
  std::vector<unsigned char> nodeCodes;
  // Per node, the time of the link both ways to the node before it, -1 for none; and the type
  // of that link.
  std::vector<int16_t> linkToPrevious;
  std::vector<int16_t> linkType;
};

class LineBlockReader {
 public:
  LineBlockReader(ScriptLineReader& reader, LinePlan& plan) : reader_(reader), plan_(plan) {}

  // Reads every block up to the end line that closes the list of blocks.
  void ReadAll() {
    while (ReadBlock()) {
    }
  }

 private:
  // False when the line read is the end line of the list of blocks.
  bool ReadBlock() {
    reader_.NextScriptLine(line_, {"the end line of the line blocks"});
    if (IsEndLine(line_)) return false;
    const auto typeIndex = static_cast<int16_t>(plan_.typeNames.size());
    plan_.typeNames.push_back(line_);
    const std::string& typeName = plan_.typeNames.back();

    reader_.NextScriptLine(line_, {"the code line", &typeName});
    const unsigned char ownCode = CodeOf(line_);
    // Nodes of blocks with equal names (ignoring case) are matched with the first block's code,
    // the type that a search of the types by name finds.
    const unsigned char matchCode =
        firstCodeOfName_.emplace(FoldName(typeName), ownCode).first->second;

    int16_t pendingTime = -1;  // the first station of a block is not linked
    for (;;) {
      reader_.NextScriptLine(line_, {"a station line", &typeName});
      AddStation(typeName, typeIndex, pendingTime, ownCode, matchCode);
      const int32_t number =
          reader_.NextScriptLine(line_, {"a section value line or the end line", &typeName});
      pendingTime = LinkTime(CheckedNumber(number, "section value line"));
      if (IsEndLine(line_)) return true;
    }
  }

  // SectionTime(value), worked out once per value: its emulated roundings cost more than a
  // look-up, and a script repeats its section values.
  int16_t LinkTime(int16_t value) {
    constexpr int32_t unknown = -1 - int32_t{1 << 16};
    if (linkTimes_.empty()) linkTimes_.assign(static_cast<size_t>(maxScriptNumber) + 2, unknown);
    int32_t& time = linkTimes_[static_cast<size_t>(value + 1)];  // values from -1 up
    if (time == unknown) time = SectionTime(value);
    return static_cast<int16_t>(time);
  }

  void AddStation(const std::string& typeName, int16_t typeIndex, int16_t pendingTime,
                  unsigned char ownCode, unsigned char matchCode) {
    if (plan_.nodeNames.size() >= static_cast<size_t>(Network::maxNodes)) {
      throw InputError("too many nodes: a network holds at most " +
                       std::to_string(Network::maxNodes));
    }
    const size_t nameLength = line_.size() + 2 + typeName.size() + 1;
    if (nameLength > maxScriptLineLength) {
      throw InputError("node name too long (" + std::to_string(nameLength) +
                       " characters; at most " + std::to_string(maxScriptLineLength) + ")");
    }
    // A "(" inside the station name hides the line's name from the node name; such a node is
    // matched with the code of its own block.
    const bool nameSplitsBack = line_.size() < 2 || line_.find('(', 1) == std::string::npos;
    plan_.nodeCodes.push_back(nameSplitsBack ? matchCode : ownCode);
    plan_.nodeNames.push_back(line_ + " (" + typeName + ")");
    plan_.linkToPrevious.push_back(pendingTime);
    plan_.linkType.push_back(typeIndex);
  }

  ScriptLineReader& reader_;
  LinePlan& plan_;
  std::string line_;
  std::unordered_map<std::string, unsigned char> firstCodeOfName_;
  std::vector<int32_t> linkTimes_;  // by section value + 1
};

// ---- The network: per node its line links and its interchange links, one row at a time.

// The station index of the plan's nodes, and for each station (known by its first node) how
// many nodes it has.
struct PlannedStations {
  explicit PlannedStations(const std::vector<std::string>& nodeNames)
      : nodesOf(nodeNames.size(), 0) {
    index.Reserve(static_cast<int>(nodeNames.size()));
    for (const std::string& name : nodeNames) {
      index.Append(name);
      ++nodesOf[static_cast<size_t>(index.StationOf(index.size() - 1))];
    }
  }
  int NodesOfStation(int node) const { return nodesOf[static_cast<size_t>(index.StationOf(node))]; }

  StationIndex index;
  std::vector<int> nodesOf;
};

// About what the network of `plan` will take: per node its line links to the nodes before
// and after it and its interchange links to the other nodes of its station.
int64_t PlannedBytes(const LinePlan& plan, const PlannedStations& stations) {
  const int n = static_cast<int>(plan.nodeNames.size());
  int64_t bytes = 0;
  for (int i = 0; i < n; ++i) {
    const int lineLinks = static_cast<int>(plan.linkToPrevious[static_cast<size_t>(i)] >= 0) +
                          static_cast<int>(i + 1 < n && plan.linkToPrevious[i + 1u] >= 0);
    const int cells = lineLinks + stations.NodesOfStation(i) - 1;
    bytes += RowBytes(n, cells, cells);
  }
  return bytes;
}

// The set cells of one node's row, by column: the line links both ways to the nodes before and
// after it in its block, and the interchange links to every other node of its station. An
// interchange link replaces a line link to the same node, as it is written after the line
// links; a time or type that reads as never set is no cell.
class RowCells {
 public:
  RowCells(const Network& network, const LinePlan& plan, const StationIndex& stations,
           const InterchangeTable& table, int16_t interchangeType)
      : plan_(plan),
        stations_(stations),
        table_(table),
        interchangeType_(interchangeType),
        noTime_(network.linkTime.unset()),
        noType_(network.linkType.unset()) {}

  void Fill(int node) {
    times_.clear();
    types_.clear();
    const std::span<const LineLink> lines = LineLinks(node);
    size_t next = 0;
    for (int other = stations_.StationOf(node); other >= 0;
         other = stations_.NextInStation(other)) {
      for (; next < lines.size() && lines[next].column < other; ++next) AddLine(lines[next]);
      if (next < lines.size() && lines[next].column == other) ++next;
      if (other == node) continue;
      const unsigned char codes[] = {plan_.nodeCodes[static_cast<size_t>(node)],
                                     plan_.nodeCodes[static_cast<size_t>(other)]};
      Add(other, table_.ChangeTime(codes[0], codes[1]), interchangeType_);
    }
    for (; next < lines.size(); ++next) AddLine(lines[next]);
  }
  std::span<const StoredCell> times() const { return times_; }
  std::span<const StoredCell> types() const { return types_; }

 private:
  // A line link of the row: to `column`, with the time and type that the plan gives node
  // `link` for its link to the node before it.
  struct LineLink {
    int column;
    size_t link;
  };

  // The line links of `node`, in ascending columns.
  std::span<const LineLink> LineLinks(int node) {
    const auto n = static_cast<int>(plan_.linkToPrevious.size());
    lines_.clear();
    if (plan_.linkToPrevious[static_cast<size_t>(node)] >= 0) {
      lines_.push_back({node - 1, static_cast<size_t>(node)});
    }
    if (node + 1 < n && plan_.linkToPrevious[node + 1u] >= 0) {
      lines_.push_back({node + 1, node + 1u});
    }
    return lines_;
  }
  void AddLine(LineLink line) {
    Add(line.column, plan_.linkToPrevious[line.link], plan_.linkType[line.link]);
  }
  void Add(int column, int16_t time, int16_t type) {
    if (time != noTime_) times_.push_back({static_cast<int16_t>(column), time});
    if (type != noType_) types_.push_back({static_cast<int16_t>(column), type});
  }

  const LinePlan& plan_;
  const StationIndex& stations_;
  const InterchangeTable& table_;
  int16_t interchangeType_;
  int16_t noTime_;
  int16_t noType_;
  std::vector<LineLink> lines_;
  std::vector<StoredCell> times_;
  std::vector<StoredCell> types_;
};

// Builds the network of `plan` row by row; the plan's names and stations go into it.
void Build(Network& network, LinePlan& plan, PlannedStations& stations,
           const InterchangeTable& table) {
  const int n = static_cast<int>(plan.nodeNames.size());
  for (const std::string& name : plan.typeNames) network.AppendType(name, scriptTypeSpeed);
  const auto interchangeType = static_cast<int16_t>(network.typeCount);
  network.AppendType(interchangeTypeName, scriptTypeSpeed);
  network.BeginRows(n);
  RowCells row(network, plan, stations.index, table, interchangeType);
  for (int i = 0; i < n; ++i) {
    row.Fill(i);
    network.SetRow(i, row.times(), row.types());
  }
  network.AddFilledNodes(std::move(plan.nodeNames), std::move(stations.index));
  network.EndRows();
}

}  // namespace

// ---- The import.

void ImportScript(File& file, Network& network) {
  assert(network.nodeCount == 0 && network.typeCount == 0 && "import into a non-empty network");
  LinePlan plan;
  int64_t plannedBytes = 0;
  try {
    ScriptLineReader reader(file);
    InterchangeTable table;
    try {
      table = ReadInterchangeTable(reader);
      LineBlockReader(reader, plan).ReadAll();
    } catch (const InputError& error) {
      if (!error.where().empty()) throw;
      throw error.At("line " + std::to_string(reader.lineNumber()));
    }
    PlannedStations stations(plan.nodeNames);
    plannedBytes = PlannedBytes(plan, stations);
    CheckMemoryFor(static_cast<int>(plan.nodeNames.size()), plannedBytes);
    Build(network, plan, stations, table);
  } catch (const std::bad_alloc&) {
    // The system gave less than it seemed to have, or the process may take no more.
    network = Network();
    // The names may have moved into the network; the plan keeps a link time per node.
    const int nodes = static_cast<int>(plan.linkToPrevious.size());
    throw NotEnoughMemory(nodes, plannedBytes > 0 ? plannedBytes : NetworkBytes(nodes));
  }
}
