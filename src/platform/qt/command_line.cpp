// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "build_info.h"

namespace {

// Wrong usage, as command-line programs commonly report it.
constexpr int kUsageStatus = 2;

CommandLine Answer(int status, const QString& text) {
  CommandLine commandLine;
  commandLine.answered = true;
  commandLine.exitStatus = status;
  commandLine.answer = text.toStdString();
  if (!commandLine.answer.empty() && commandLine.answer.back() != '\n') {
    commandLine.answer += '\n';
  }
  return commandLine;
}

CommandLine Mistake(const QString& what) {
  return Answer(kUsageStatus, QStringLiteral("linwerk: ") + what +
                                  QStringLiteral("\nTry 'linwerk --help' for more information."));
}

// The parser names the program after the running application's first argument; the usage
// line names it as a user types it.
QString HelpText(const QCommandLineParser& parser) {
  const QString text = parser.helpText();
  return QStringLiteral("Usage: linwerk [options] [FILE]") + text.mid(text.indexOf('\n'));
}

// A file name is any bytes, which a QString holds only when they are UTF-8. Every other
// argument is handed to the parser as a stand-in naming its position, and turned back into
// its bytes from there.
constexpr QChar kStandIn = QChar(0xE000);

QString ArgumentText(const std::string& argument, size_t position) {
  const QString text = QString::fromStdString(argument);
  if (text.toStdString() == argument && !text.startsWith(kStandIn)) return text;
  return kStandIn + QString::number(position);
}

std::string ArgumentBytes(const QString& text, const std::vector<std::string>& arguments) {
  if (!text.startsWith(kStandIn)) return text.toStdString();
  return arguments.at(text.mid(1).toULongLong());
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // The names that help and version texts show; static, so no application object is needed.
  QCoreApplication::setApplicationName(QStringLiteral("linwerk"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(kLinwerkVersion));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Finds the quickest route between two stations of a rail network.\n"
                     "FILE, a network file (.ntw), a script (.scr) or a GTFS feed (.zip), is "
                     "loaded after the start-up notice as the network editor's \"Load "
                     "network\" would.\n"
                     "The user guide: ") +
      QString::fromUtf8(kInstalledGuidePath));
  // Not addHelpOption(): its --help-all lists the options of a QApplication, which the program
  // does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Displays version information."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("The network file, script or feed to open."),
                               QStringLiteral("[FILE]"));

  QStringList list;
  for (size_t i = 0; i < arguments.size(); ++i) list << ArgumentText(arguments[i], i);
  if (!parser.parse(list)) return Mistake(parser.errorText());
  if (parser.isSet(help)) return Answer(0, HelpText(parser));
  if (parser.isSet(version)) {
    return Answer(0, QStringLiteral("linwerk ") + QString::fromUtf8(kLinwerkVersion));
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return Mistake(QStringLiteral("one file at most"));

  CommandLine commandLine;
  if (!files.isEmpty()) commandLine.file = ArgumentBytes(files.front(), arguments);
  return commandLine;
}

int PrintAnswer(const CommandLine& commandLine) {
  std::FILE* stream = commandLine.exitStatus == 0 ? stdout : stderr;
  std::fputs(commandLine.answer.c_str(), stream);
  std::fflush(stream);
  return commandLine.exitStatus;
}
