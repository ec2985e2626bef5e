// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/bash_completion.h"

#include <CLI/CLI.hpp>
#include <string_view>
#include <vector>

namespace {

// The file types an argument or an option's value takes, by the command (empty: any command)
// and the argument's or option's name; the first entry that fits counts. Other arguments
// (stations, seconds, values) complete nothing.
struct FileArgument {
  std::string_view command;
  std::string_view name;
  std::string_view extensions;  // for an extended glob: "ntw|scr|zip"
};
constexpr std::string_view kNetworks = "ntw|scr|zip";
constexpr FileArgument kFileArguments[] = {
    {"", "NETWORK", kNetworks},
    {"", "OLD", kNetworks},
    {"", "NEW", kNetworks},
    {"", "SCRIPT", "scr"},
    {"", "FEED", "zip"},
    {"map", "OUT", "svg"},
    {"map", "--coordinates", "geojson"},
    {"map", "--compare", kNetworks},
    {"", "OUT", "ntw"},
};

// "ntw|scr" as the pattern of both cases: "ntw|NTW|scr|SCR".
std::string BothCases(std::string_view extensions) {
  std::string lower(extensions);
  std::string upper;
  for (const char c : lower) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  std::string both;
  size_t start = 0;
  while (start <= lower.size()) {
    const size_t end = std::min(lower.find('|', start), lower.size());
    if (!both.empty()) both += '|';
    both += lower.substr(start, end - start) + '|' + upper.substr(start, end - start);
    start = end + 1;
  }
  return both;
}

// The glob of the file types that argument or option `name` of `command` takes, or "".
std::string FileKind(const CLI::App& command, const std::string& name) {
  for (const FileArgument& file : kFileArguments) {
    if ((file.command.empty() || file.command == command.get_name()) && file.name == name) {
      return BothCases(file.extensions);
    }
  }
  return "";
}

// The words as one quoted word of the script: 'a b c'.
std::string Quoted(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return "'" + text + "'";
}

// The words as quoted words of their own: 'a' 'b|c'.
std::string EachQuoted(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "'" : " '") + word + "'";
  return text;
}

// One case of the script's `case "$command"`: the command's options, how many words follow
// those that take values and which files their values are, and its positional arguments in
// order ("-": not a file; the last of them repeats when it takes many).
std::string CommandCase(const CLI::App& command) {
  std::vector<std::string> options;
  std::string takes;
  std::string files;
  std::vector<std::string> positionals;
  bool repeats = false;
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional() && !option->nonpositional()) {
      const std::string kind = FileKind(command, option->get_name());
      positionals.push_back(kind.empty() ? "-" : kind);
      repeats = option->get_expected_max() > 1;
      continue;
    }
    const int words = option->get_items_expected_min();
    for (const std::string& lname : option->get_lnames()) {
      const std::string name = "--" + lname;
      options.push_back(name);
      if (words > 0) takes += " [" + name + "]=" + std::to_string(words);
      const std::string kind = FileKind(command, name);
      if (words > 0 && !kind.empty()) files += " [" + name + "]='" + kind + "'";
    }
  }
  return "    " + command.get_name() + ") options=" + Quoted(options) + " takes=(" + takes +
         " ) files=(" + files + " ) positionals=(" + EachQuoted(positionals) +
         ") repeats=" + (repeats ? "1" : "0") + " ;;\n";
}

constexpr std::string_view kHead =
    R"bash(# bash completion for linwerk-cli, made by linwerk-cli from its own commands and options.

# Files whose names end in one of the extensions of the extended glob $2, and folders.
_linwerk_cli_files() {
  local cur=$1 extensions=$2 restore
  restore=$(shopt -p extglob)
  shopt -s extglob
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -X "!*.@($extensions)" -- "$cur") $(compgen -d -- "$cur"))
  eval "$restore"
}

_linwerk_cli() {
  local commands=@COMMANDS@
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  local command=${COMP_WORDS[1]} options='' repeats=0
  local -a positionals=()
  local -A takes=() files=()
  case "$command" in
)bash";

constexpr std::string_view kTail = R"bash(    *) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  # Which argument this word is: count the words before it, less options and the words of
  # their values; after "--" every word is an argument.
  local i word position=0 ended=0 pending=0 option=''
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((pending > 0)); then ((pending--)); continue; fi
    if ((ended == 0)) && [[ $word == -- ]]; then ended=1; continue; fi
    if ((ended == 0)) && [[ $word == -* ]]; then
      option=$word
      pending=${takes[$word]:-0}
      continue
    fi
    ((position++))
  done
  # The value of an option: files where its first value is one, else nothing.
  if ((pending > 0)); then
    if [[ -n ${files[$option]:-} ]] && ((pending == ${takes[$option]})); then
      _linwerk_cli_files "$cur" "${files[$option]}"
    fi
    return
  fi
  local count=${#positionals[@]}
  ((count == 0)) && return
  if ((position >= count)); then
    ((repeats == 1)) || return
    position=$((count - 1))
  fi
  local kind=${positionals[position]}
  [[ $kind == - ]] && return
  _linwerk_cli_files "$cur" "$kind"
}
complete -F _linwerk_cli linwerk-cli
)bash";

}  // namespace

std::string BashCompletion(const CLI::App& program) {
  std::vector<std::string> names;
  std::string cases;
  for (const CLI::App* command : program.get_subcommands({})) {
    names.push_back(command->get_name());
    cases += CommandCase(*command);
  }
  std::string script(kHead);
  const std::string_view marker = "@COMMANDS@";
  script.replace(script.find(marker), marker.size(), Quoted(names));
  script += cases;
  script += kTail;
  return script;
}
