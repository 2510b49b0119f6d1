/*
 * Turns the command line into table options or a message for the user, and neither prints nor
 * exits. ParseTableOptions declares the options, lets Qt split the arguments, then deals in a
 * fixed order with parse errors, help, version, stray arguments and the single values. The first
 * of these that applies sets result.message and returns. result.options is assigned only at the
 * very end, after all checks have passed, and result.help tells a text the user asked for from an
 * error.
 */
#include "table/TableOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cmath>

#include "platform/ProgramStart.h"

namespace velmor::table {

namespace {

// The same text stands in each VELMOR_TEXT below; keep them equal, because the lookups go by this
// one.
constexpr char kContext[] = "velmor::table::TableOptions";

// What the parser could not take, in the user's language: Qt's own error texts are English
// whatever the language, so each kind is said again here.
QString ParseError(const QCommandLineParser& parser, const Texts& texts) {
  const auto say = [&texts](const char* source, const QString& name) {
    return QString::fromStdString(texts.Say(kContext, source, {name.toStdString()}));
  };
  // The parser lists unknown options by name, so these need no matching against Qt's wording. The
  // value errors further down are available only as a sentence.
  const QStringList unknown = parser.unknownOptionNames();
  if (unknown.size() == 1)
    return say(VELMOR_TEXT("velmor::table::TableOptions", "Unbekannte Option '%1'."), unknown[0]);
  if (unknown.size() > 1)
    return say(VELMOR_TEXT("velmor::table::TableOptions", "Unbekannte Optionen: %1."),
               unknown.join(QStringLiteral(", ")));
  // Pairs Qt's English sentence with the suite's own. The patterns depend on Qt's exact wording; a
  // sentence that fits neither is passed on unchanged at the end.
  const struct {
    const char* qt_pattern;
    const char* source;
  } kinds[] = {
      {"^Missing value after '(.*)'\\.$",
       VELMOR_TEXT("velmor::table::TableOptions", "Wert fehlt nach '%1'.")},
      {"^Unexpected value after '(.*)'\\.$",
       VELMOR_TEXT("velmor::table::TableOptions", "Unerwarteter Wert nach '%1'.")},
  };
  for (const auto& kind : kinds) {
    // The group captures what Qt put between the quotes, which then fills %1 of the suite's
    // sentence.
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(kind.qt_pattern)).match(parser.errorText());
    if (match.hasMatch()) return say(kind.source, match.captured(1));
  }
  return parser.errorText();
}

}  // namespace

ParsedOptions ParseTableOptions(const QStringList& arguments, const Texts& texts) {
  const auto text = [&texts](const char* source) {
    return QString::fromStdString(texts.Translate(kContext, source));
  };
  QCommandLineParser parser;
  parser.setApplicationDescription(
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Ein Roulettetisch mit einer Null, um die Velmor-Suite daran zu üben.")));
  // Declared like the other options instead of through addHelpOption(), so its description comes
  // from texts too.
  const QCommandLineOption helpOption(
      QStringList{"h", "help"},
      text(VELMOR_TEXT("velmor::table::TableOptions", "Zeigt diese Hilfe.")));
  const QCommandLineOption versionOption(
      QStringLiteral("version"),
      text(VELMOR_TEXT("velmor::table::TableOptions", "Zeigt die Version der Suite.")));
  // The third argument names the value and thereby makes the option take one. Options without it,
  // such as --calibrate, are plain flags, and "--calibrate=1" is a parse error.
  const QCommandLineOption seedOption(
      QStringLiteral("seed"),
      text(VELMOR_TEXT("velmor::table::TableOptions", "Startwert des Kessels (0 .. 4294967295).")),
      QStringLiteral("N"));
  const QCommandLineOption bankOption(
      QStringLiteral("bank"),
      text(VELMOR_TEXT("velmor::table::TableOptions", "Startkapital in Einheiten (Vorgabe 100).")),
      QStringLiteral("N"));
  const QCommandLineOption logOption(
      QStringLiteral("log"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Schreibt die Zeilen des Protokolls auch in DATEI.")),
      text(VELMOR_TEXT("velmor::table::TableOptions", "DATEI")));
  const QCommandLineOption posOption(
      QStringLiteral("pos"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Stellt das Fenster an den Bildschirmpunkt X,Y.")),
      QStringLiteral("X,Y"));
  const QCommandLineOption calibrateOption(
      QStringLiteral("calibrate"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Schreibt die 48 Punkte des Tisches in die Einstellungen, sobald er zu "
                       "sehen ist.")));
  const QCommandLineOption bannerOption(
      QStringLiteral("log-banner"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Protokolliert jeden Klick auf das Banner (die Schritte der Abtastung "
                       "des Lesers).")));
  const QCommandLineOption focusOption(
      QStringLiteral("log-focus"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Protokolliert, wenn das Fenster den Tastaturfokus bekommt oder "
                       "verliert.")));
  const QCommandLineOption stepsOption(
      QStringLiteral("spin-steps"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Schritte von 80 ms in der Animation des Drehens (Vorgabe 18, 0 für "
                       "keine).")),
      QStringLiteral("N"));
  const QCommandLineOption hoverOption(
      QStringLiteral("hover"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Lässt das Zahlenfeld unter dem Zeiger leuchten, wie viele Casinoseiten "
                       "es tun.")));
  const QCommandLineOption showOption(
      QStringLiteral("show"),
      text(VELMOR_TEXT("velmor::table::TableOptions",
                       "Wie das Ergebnis erscheint: lit (das Feld leuchtet, Vorgabe), box (die "
                       "Zahl in einem Ergebnisfeld) oder strip (ein Streifen der letzten "
                       "Zahlen).")),
      QStringLiteral("lit|box|strip"));
  parser.addOptions({helpOption, versionOption, seedOption, bankOption, logOption, posOption,
                     calibrateOption, bannerOption, focusOption, stepsOption, hoverOption,
                     showOption});

  ParsedOptions result;
  // parse() only reports, where process() would print and exit by itself. It skips the first
  // argument as the program name. A parse error wins over --help, so "--help --nonsense" gives the
  // error.
  if (!parser.parse(arguments)) {
    result.message = ParseError(parser, texts);
    return result;
  }
  if (parser.isSet(helpOption)) {
    result.help = true;
    result.message = parser.helpText();
    // Qt's headings are English whatever the language; and before QApplication exists Qt
    // cannot name the program in the usage line.
    const qsizetype usage_end = result.message.indexOf(QLatin1Char('\n'));
    // Replaces the first line only, and only if it looks as expected; otherwise Qt's line stays.
    // value(0) yields an empty name for an empty list, where [0] would be out of bounds.
    if (result.message.startsWith(QStringLiteral("Usage: ")) && usage_end > 0) {
      result.message.replace(
          0, usage_end,
          QString::fromStdString(FillText(
              texts.Translate(kContext,
                              VELMOR_TEXT("velmor::table::TableOptions", "Aufruf: %1 [Optionen]")),
              {arguments.value(0).toStdString()})));
    }
    // The line breaks on both sides keep the match to the heading itself. If Qt words it
    // differently, nothing is replaced.
    result.message.replace(QStringLiteral("\nOptions:\n"),
                           QStringLiteral("\n") +
                               text(VELMOR_TEXT("velmor::table::TableOptions", "Optionen:")) +
                               QStringLiteral("\n"));
    return result;
  }
  if (parser.isSet(versionOption)) {
    // Set here as well, since the version is also a text that was asked for. With both switches
    // given, help has already returned.
    result.help = true;
    result.message =
        QStringLiteral("velmor_table %1\n%2")
            .arg(QString::fromUtf8(SuiteVersion()), QString::fromStdString(SuiteLicence(texts)));
    return result;
  }
  // Only the first stray argument is named in the message.
  if (!parser.positionalArguments().isEmpty()) {
    result.message = QString::fromStdString(FillText(
        texts.Translate(kContext,
                        VELMOR_TEXT("velmor::table::TableOptions", "Unerwartetes Argument: %1")),
        {parser.positionalArguments()[0].toStdString()}));
    return result;
  }

  TableOptions options;
  // Shared by the number checks; each conversion overwrites it before it is read.
  bool ok = true;
  if (parser.isSet(seedOption)) {
    // Read as 64 bits so that 4294967296 arrives intact and fails the range test, instead of being
    // cut to 0 by the cast below.
    const qulonglong seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok || seed > 0xFFFFFFFFull) {
      result.message = text(VELMOR_TEXT("velmor::table::TableOptions",
                                        "--seed braucht eine Zahl von 0 bis 4294967295"));
      return result;
    }
    options.seed = static_cast<std::uint32_t>(seed);
  }
  if (parser.isSet(bankOption)) {
    const double units = parser.value(bankOption).toDouble(&ok);
    // The negated comparison also refuses NaN, for which every ordering test is false. The upper
    // bound stops infinity and keeps the cents at 1e14 at most, well within 64 bits and still
    // exact in a double.
    if (!ok || !(units >= 0) || units > 1e12) {
      result.message = text(VELMOR_TEXT("velmor::table::TableOptions",
                                        "--bank braucht eine Zahl von Einheiten, 0 oder mehr"));
      return result;
    }
    // Rounding matters because decimal fractions are inexact in binary: 0.29 * 100 comes out just
    // below 29, and a plain cast would give 28.
    options.bank = static_cast<Cents>(std::llround(units * 100));
  }
  if (parser.isSet(posOption)) {
    // split() keeps empty parts, so "10," has two parts and fails at the second number, while
    // "1,2,3" fails on the count.
    const QStringList parts = parser.value(posOption).split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    if (parts.size() == 2) {
      const int x = parts[0].trimmed().toInt(&okX);
      const int y = parts[1].trimmed().toInt(&okY);
      // Set only when both numbers are good, so an unset position marks every kind of failure
      // below. Negative coordinates pass, as screens can lie left of or above the main one.
      if (okX && okY) options.position = QPoint(x, y);
    }
    if (!options.position) {
      result.message =
          text(VELMOR_TEXT("velmor::table::TableOptions", "--pos braucht X,Y, zum Beispiel 10,10"));
      return result;
    }
  }
  if (parser.isSet(stepsOption)) {
    // Stored before the check, which is harmless: options is local and a refused value returns
    // without handing it over.
    options.animation_steps = parser.value(stepsOption).toInt(&ok);
    if (!ok || options.animation_steps < 0 || options.animation_steps > 100) {
      result.message = text(VELMOR_TEXT("velmor::table::TableOptions",
                                        "--spin-steps braucht eine Zahl von 0 bis 100"));
      return result;
    }
  }
  if (parser.isSet(showOption)) {
    // The match is exact, so "Box" is refused.
    const auto show = ResultShowFromName(parser.value(showOption));
    if (!show) {
      result.message =
          text(VELMOR_TEXT("velmor::table::TableOptions", "--show braucht lit, box oder strip"));
      return result;
    }
    options.show = *show;
  }
  // Without --log this is the empty text, which TableLog takes as no file.
  options.log_file = parser.value(logOption);
  options.calibrate = parser.isSet(calibrateOption);
  options.log_banner = parser.isSet(bannerOption);
  options.log_focus = parser.isSet(focusOption);
  options.hover = parser.isSet(hoverOption);
  result.options = options;
  return result;
}

// Builds the list from argv because QCoreApplication::arguments() needs an application object. The
// program name stays in front, where parse() and the usage line expect it.
QStringList ArgumentsBeforeStart(int argc, char** argv) {
  QStringList arguments;
  // argv is in the system's 8-bit encoding, so umlauts in a file name survive only through the
  // local conversion.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace velmor::table
