// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "Listing.h"

#include <cstdio>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <vector>

#ifndef ZBORNIK_VERSION
#define ZBORNIK_VERSION "unknown"
#endif

namespace zbornik {
namespace {

// Qt's own options, as QApplication and its platform plugins take them off the command line
// once the window starts. They are accepted here and kept out of the help; the X11 names
// (display to title) only mean something to the xcb plugin.
struct QtOption
{
    const char *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"testability", false},
    {"qmljsdebugger", true},
    {"display", true},
    {"name", true},
    {"nograb", false},
    {"dograb", false},
    {"visual", true},
    {"geometry", true},
    {"icon", true},
    {"title", true},
};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// What --listing asks for: the text to list and the PDF to write.
struct ListingRequest
{
    QString text;
    QString pdf;
    QString since; // --since OLD: the questions changed from OLD are marked
};

// The listing needs fonts, so an application for a screen, but never a display.
int runListing(int argc, char **argv, const ListingRequest &listing)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    return writeListingPdf(listing.text, listing.pdf, listing.since);
}

std::optional<int> parseCommandLine(int argc, char **argv, ListingRequest *listing, QString *place)
{
    // The window's start needs no parser, and no core application that the window's own would
    // then repeat. (The plain --version never comes here: the program answers it before it loads
    // this module.)
    if (argc <= 1)
        return std::nullopt;
    // A core application needs no display. It may take an argument of Qt's off the list it is
    // given, so it gets a copy and QApplication later gets the original.
    std::vector<char *> copy(argv, argv + argc);
    copy.push_back(nullptr);
    int copyCount = argc;
    const QCoreApplication core(copyCount, copy.data());

    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform offscreen), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Prepares the question set of the quiz game in a window. Save writes texty.txt and\n"
                       "temxyzbg.hex into the folder Zbornik works in: FOLDER, the folder of FILE (which\n"
                       "it loads), or the one it was started in. Qt's own options, such as -platform and\n"
                       "-style, are passed on to Qt."));
    parser.addPositionalArgument(
        QStringLiteral("FOLDER|FILE"),
        QStringLiteral("The set's folder to work in, or a text file of the set to load."),
        QStringLiteral("[FOLDER|FILE]"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version."));
    const QCommandLineOption listingOption(
        QStringLiteral("listing"),
        QStringLiteral("Writes the listing of the question text TEXT to print, with no window."),
        QStringLiteral("TEXT"));
    const QCommandLineOption output(QStringLiteral("o"),
                                    QStringLiteral("The PDF file --listing writes; - for standard output."),
                                    QStringLiteral("FILE.pdf"));
    const QCommandLineOption since(
        QStringLiteral("since"),
        QStringLiteral("Marks in the listing the questions changed from OLD, a text "
                       "or a temxyzbg.hex."),
        QStringLiteral("OLD"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(listingOption);
    parser.addOption(output);
    parser.addOption(since);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const bool parsed = parser.parse(QCoreApplication::arguments());
    const bool listingAlone = parser.isSet(listingOption) == parser.isSet(output);
    // One folder or file, and only for the window.
    const QStringList positional = parser.positionalArguments();
    const qsizetype places = parser.isSet(listingOption) ? 0 : 1;
    // A folder to work in or a set's file to load: a device or a FIFO is neither, and a start in
    // /dev would only lock it.
    const auto isPlace = [](const QFileInfo &info) { return info.isDir() || info.isFile(); };
    const bool placeFound =
        positional.size() != 1 || places == 0 || isPlace(QFileInfo(positional.constFirst()));
    const bool sinceAlone = parser.isSet(since) && !parser.isSet(listingOption);
    if (!parsed || positional.size() > places || !listingAlone || !placeFound || sinceAlone) {
        const QString error =
            !parsed         ? parser.errorText()
            : !listingAlone ? QStringLiteral("--listing TEXT and -o FILE.pdf go together.")
            : sinceAlone    ? QStringLiteral("--since OLD goes with --listing TEXT.")
            : positional.size() > places
                ? QStringLiteral("Unexpected argument '%1'.").arg(positional.at(places))
            : QFileInfo::exists(positional.constFirst())
                ? QStringLiteral("'%1' is neither a folder nor a file.").arg(positional.constFirst())
                : QStringLiteral("No such file or folder '%1'.").arg(positional.constFirst());
        print(stderr, QStringLiteral("zbornik: ") + error + u'\n' + parser.helpText());
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("zbornik " ZBORNIK_VERSION "\n"));
        return 0;
    }
    if (parser.isSet(listingOption))
        *listing = {parser.value(listingOption), parser.value(output), parser.value(since)};
    else if (!positional.isEmpty() && place)
        *place = positional.constFirst();
    return std::nullopt;
}

} // namespace

std::optional<int> handleCommandLine(int argc, char **argv, QString *place)
{
    ListingRequest listing;
    if (const std::optional<int> status = parseCommandLine(argc, argv, &listing, place))
        return status;
    if (!listing.text.isEmpty())
        return runListing(argc, argv, listing);
    return std::nullopt;
}

} // namespace zbornik
