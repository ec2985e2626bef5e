// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/network_loading.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "files/file.h"
#include "files/gtfs_import.h"
#include "files/gtfs_refusals.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/input_error.h"
#include "text/name_compare.h"

namespace {

bool EndsWithoutCase(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         NamesEqual(path.substr(path.size() - ending.size()), ending);
}

File OpenForReading(const std::string& path, Opening opening) {
  std::error_code ignored;
  // A folder opens like a file but reads as nothing, which would pass for an empty network.
  if (std::filesystem::is_directory(path, ignored)) {
    throw LoadError(std::make_error_code(std::errc::is_a_directory));
  }
  const bool regularOnly = opening == Opening::RegularOnly;
  std::optional<File> file =
      File::Open(path, regularOnly ? File::Mode::ReadWithoutWaiting : File::Mode::Read);
  if (!file) throw LoadError(std::error_code(errno, std::generic_category()));
  if (regularOnly) {
    if (const std::string reason = NotRegularReason(*file); !reason.empty()) {
      throw LoadError(reason, LoadError::Step::Open);
    }
  }
  return std::move(*file);
}

// Runs `read` on the file; a refusal keeps the reader's text with its position.
template <typename Read>
Network ReadOrRefuse(File& file, Read read) {
  try {
    return read(file);
  } catch (const GtfsTooManyNodes& error) {
    throw LoadError(error.what(), LoadError::Step::Read, LoadError::Refusal::FeedTooLarge);
  } catch (const GtfsTooManyTypes& error) {
    throw LoadError(error.what(), LoadError::Step::Read, LoadError::Refusal::TooManyRoutes);
  } catch (const GtfsNoNodes& error) {
    throw LoadError(error.what(), LoadError::Step::Read,
                    error.Mentions(GtfsNoNodes::About::RouteTypes)
                        ? LoadError::Refusal::OtherRouteTypes
                        : LoadError::Refusal::Other);
  } catch (const InputError& error) {
    throw LoadError(error.what());
  } catch (const std::length_error& error) {
    // More nodes or types than a network can hold.
    throw LoadError(error.what());
  } catch (const std::bad_alloc&) {
    // The readers refuse what they can measure beforehand; this is what the system still
    // refused while reading.
    throw LoadError("not enough memory to read it");
  } catch (const std::system_error& error) {
    // Something else the system refused while reading.
    throw LoadError("cannot read it: " + error.code().message());
  }
}

Network ReadScript(File& file) {
  Network network;
  ImportScript(file, network);
  return network;
}

}  // namespace

LoadError::LoadError(std::error_code code)
    : std::runtime_error(code.message()), step_(Step::Open), code_(code) {}

LoadError::LoadError(const std::string& reason, Step step, Refusal refusal)
    : std::runtime_error(reason), step_(step), refusal_(refusal) {}

FileKind KindOfPath(std::string_view path) {
  if (EndsWithoutCase(path, ".zip")) return FileKind::Feed;
  if (EndsWithoutCase(path, "scr")) return FileKind::Script;
  return FileKind::NetworkFile;
}

Network ReadNetworkFrom(File& file, bool script) {
  if (script) return ReadOrRefuse(file, ReadScript);
  return ReadOrRefuse(file, [](File& opened) { return ReadNetwork(opened); });
}

Network ImportScriptFile(const std::string& path, Opening opening) {
  File file = OpenForReading(path, opening);
  return ReadNetworkFrom(file, true);
}

Network LoadNetworkFile(const std::string& path, Opening opening) {
  File file = OpenForReading(path, opening);
  const FileKind kind = KindOfPath(path);
  if (kind != FileKind::Feed) return ReadNetworkFrom(file, kind == FileKind::Script);
  // A zip is read by its path, from its end; the file opened above only checks that it can be.
  return ReadOrRefuse(file, [&path](File&) { return ImportGtfs(path, GtfsOptions()).network; });
}
