// SPDX-FileCopyrightText: 2026 Ledgewise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preferences_codec.h"
#include "modules/launcher/launcher_actions.h"
#include "modules/launcher/launcher_module.h"
#include "platform/xdg/file_chooser.h"
#include "platform/xdg/program_launcher.h"
#include "tests/support/fake_key_value_store.h"
#include "tests/support/recording_url_opener.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using namespace ledgewise;

namespace {

// Answers later, when the test says so, as the real chooser answers from the event loop.
class ScriptedChooser final : public FileChooser
{
public:
    void chooseFile(const QString &message, const QString &startFolder, const QString &filter, QObject *context,
        Answer reply) override
    {
        asked << message + QLatin1Char('|') + startFolder + QLatin1Char('|') + filter;
        pending = std::move(reply);
        this->context = context;
    }
    bool isOpen() const override { return bool(pending); }
    // The user's answer; false when nothing was asked or the asker is gone.
    bool answerWith(const QString &path)
    {
        Answer reply = std::exchange(pending, nullptr);
        if (!reply || !context)
            return false;
        reply(path);
        return true;
    }
    QString answer;
    QStringList asked;
    Answer pending;
    QPointer<QObject> context;
};

// Picks, and answers with `chooser.answer` once `pick` has returned.
std::optional<LauncherItem> pickNow(LauncherItem::Kind kind, ScriptedChooser &chooser)
{
    QObject context;
    std::optional<LauncherItem> picked;
    bool called = false;
    LauncherActions::pick(kind, chooser, &context, [&](std::optional<LauncherItem> item) {
        picked = std::move(item);
        called = true;
    });
    if (!called)
        chooser.answerWith(chooser.answer);
    return called ? picked : std::nullopt;
}

class RecordingLauncher final : public ProgramLauncher
{
public:
    bool launch(const ProgramCommand &command) override
    {
        launched << (QStringList { command.program } + command.arguments).join(QLatin1Char(' '));
        commands << command;
        return true;
    }
    QStringList launched;
    QList<ProgramCommand> commands;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestLauncherActions : public QObject
{
    Q_OBJECT

private slots:
    void bareHostWithSpacesBecomesAnHttpsSite()
    {
        const auto item = LauncherActions::websiteItem(QStringLiteral("  example.org \n"));
        QVERIFY(item);
        QCOMPARE(item->title, QStringLiteral("example.org"));
        QCOMPARE(item->urlString, QStringLiteral("https://example.org"));
        QCOMPARE(item->kind, LauncherItem::Kind::website);
        QCOMPARE(item->bookmarkData, std::nullopt);
    }

    void httpWithAPathKeepsSchemeAndPath()
    {
        const auto item = LauncherActions::websiteItem(QStringLiteral("http://www.example.org/docs/page?x=1"));
        QVERIFY(item);
        QCOMPARE(item->urlString, QStringLiteral("http://www.example.org/docs/page?x=1"));
        QCOMPARE(item->title, QStringLiteral("www.example.org"));
    }

    void siteIsTitledByItsHostAsTyped_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("title");
        QTest::newRow("capitals kept") << "Example.ORG"
                                       << "Example.ORG";
        QTest::newRow("www kept") << "https://WWW.Example.org/Path"
                                  << "WWW.Example.org";
        QTest::newRow("port dropped") << "http://Example.org:8080/x"
                                      << "Example.org";
        QTest::newRow("user dropped") << "https://me:secret@Example.org?q=1"
                                      << "Example.org";
        QTest::newRow("fragment") << "Example.org#top"
                                  << "Example.org";
        QTest::newRow("ipv6") << "http://[::1]:8080/"
                              << "::1";
    }
    void siteIsTitledByItsHostAsTyped()
    {
        QFETCH(QString, draft);
        QFETCH(QString, title);
        const auto item = LauncherActions::websiteItem(draft);
        QVERIFY(item);
        QCOMPARE(item->title, title);
    }

    void otherSchemesCapitalsAndEmptyDraftsAreRefused_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::newRow("ftp") << QStringLiteral("ftp://files.example.org");
        QTest::newRow("capitals") << QStringLiteral("HTTPS://example.org");
        QTest::newRow("capital host only") << QStringLiteral("HTTPS://x");
        QTest::newRow("mixed case") << QStringLiteral("Http://example.org");
        QTest::newRow("spaces only") << QStringLiteral("    ");
        QTest::newRow("empty") << QString();
        QTest::newRow("not a url") << QStringLiteral("exa mple");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    }
    void otherSchemesCapitalsAndEmptyDraftsAreRefused()
    {
        QFETCH(QString, draft);
        QCOMPARE(LauncherActions::websiteItem(draft), std::nullopt);
    }

    void pickedFileIsTitledWithoutItsExtensionAndCarriesAReference()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("report.final.pdf"), "%PDF");
        ScriptedChooser chooser;
        chooser.answer = folder.filePath("report.final.pdf");
        const auto item = pickNow(LauncherItem::Kind::file, chooser);
        QVERIFY(item);
        QCOMPARE(item->title, QStringLiteral("report.final"));
        QVERIFY(item->bookmarkData);
        QCOMPARE(item->urlString, std::nullopt);
        QCOMPARE(chooser.asked, QStringList({ "Choose a file to pin in Ledgewise.||" }));
        QCOMPARE(LauncherActions::resolveBookmark(*item->bookmarkData), folder.filePath("report.final.pdf"));

        // Stored without a "urlString" key.
        Preferences preferences;
        preferences.launcherItems = { *item };
        const QJsonObject stored = QJsonDocument::fromJson(*encodePreferences(preferences))
                                       .object()
                                       .value("launcherItems")
                                       .toArray()
                                       .first()
                                       .toObject();
        QVERIFY(!stored.contains("urlString"));
        QVERIFY(stored.contains("bookmarkData"));
    }

    void pickedApplicationIsTitledByItsNameAndLaunchedByItsExecLine()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("org.example.Notes.desktop"),
            "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes-app --new-window %U\n"
            "[Desktop Action Other]\nName=Other\nExec=other\n");
        ScriptedChooser chooser;
        chooser.answer = folder.filePath("org.example.Notes.desktop");
        const auto item = pickNow(LauncherItem::Kind::application, chooser);
        QVERIFY(item);
        QCOMPARE(item->title, QStringLiteral("Notes"));
        QVERIFY(item->bookmarkData);
        QCOMPARE(item->urlString, std::nullopt);
        Preferences preferences;
        preferences.launcherItems = { *item };
        const QJsonObject stored = QJsonDocument::fromJson(*encodePreferences(preferences))
                                       .object()
                                       .value("launcherItems")
                                       .toArray()
                                       .first()
                                       .toObject();
        QVERIFY(!stored.contains("urlString"));
        QCOMPARE(stored.value("kind").toString(), QStringLiteral("application"));
        QCOMPARE(chooser.asked,
            QStringList({ "Choose an app to pin in Ledgewise.|/usr/share/applications|Applications (*.desktop)" }));

        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        LauncherActions::open(*item, opener, launcher);
        QCOMPARE(launcher.launched, QStringList({ "notes-app --new-window" }));
        QVERIFY(opener.opened.isEmpty()); // never opened in an editor
    }

    void brokenExecLineLaunchesNothing()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("broken.desktop"), "[Desktop Entry]\nName=Broken\nExec=\n");
        const auto item
            = LauncherActions::itemForFile(LauncherItem::Kind::application, folder.filePath("broken.desktop"));
        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        LauncherActions::open(*item, opener, launcher);
        QVERIFY(launcher.launched.isEmpty());
        QVERIFY(opener.opened.isEmpty());
    }

    void websiteKindShowsNoChooser()
    {
        ScriptedChooser chooser;
        QObject context;
        int answers = 0;
        LauncherActions::pick(LauncherItem::Kind::website, chooser, &context, [&](std::optional<LauncherItem> item) {
            QCOMPARE(item, std::nullopt);
            ++answers;
        });
        QCOMPARE(answers, 1);
        QVERIFY(chooser.asked.isEmpty());
    }

    void pickReturnsBeforeTheChooserAnswers()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("notes.txt"), "notes");
        ScriptedChooser chooser;
        QObject context;
        QList<std::optional<LauncherItem>> answers;
        LauncherActions::pick(
            LauncherItem::Kind::file, chooser, &context, [&](std::optional<LauncherItem> item) { answers << item; });
        QVERIFY(answers.isEmpty()); // shown, not answered: no loop ran under the caller
        QVERIFY(chooser.answerWith(folder.filePath("notes.txt")));
        QCOMPARE(answers.size(), 1);
        QVERIFY(answers[0]);
        QCOMPARE(answers[0]->title, QStringLiteral("notes"));
    }

    void cancelledChooserAddsNothing()
    {
        ScriptedChooser chooser;
        QCOMPARE(pickNow(LauncherItem::Kind::file, chooser), std::nullopt);
    }

    void openingSitesFilesAndWhatIsGone()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("notes.txt"), "x");
        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        LauncherActions::open(*LauncherActions::websiteItem(QStringLiteral("example.org")), opener, launcher);
        const auto file = LauncherActions::itemForFile(LauncherItem::Kind::file, folder.filePath("notes.txt"));
        LauncherActions::open(*file, opener, launcher);
        QCOMPARE(opener.opened,
            QList<QUrl>(
                { QUrl(QStringLiteral("https://example.org")), QUrl::fromLocalFile(folder.filePath("notes.txt")) }));

        QVERIFY(QFile::rename(folder.filePath("notes.txt"), folder.filePath("moved.txt")));
        opener.opened.clear();
        LauncherActions::open(*file, opener, launcher); // moved away: nothing
        LauncherItem noBookmark = *file;
        noBookmark.bookmarkData.reset();
        LauncherActions::open(noBookmark, opener, launcher);
        LauncherItem garbage = *file;
        static const char notAReference[] = "\x01\x02 not a reference";
        garbage.bookmarkData = QByteArray(notAReference, sizeof notAReference - 1);
        LauncherActions::open(garbage, opener, launcher);
        QVERIFY(opener.opened.isEmpty());
    }

    void pinnedFileReplacedByAnotherOfTheSameNameOpensNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("notes.txt");
        writeFile(path, "what was pinned");
        const auto pinned = LauncherActions::itemForFile(LauncherItem::Kind::file, path);
        QVERIFY(pinned && pinned->bookmarkData);
        // Replaced the way editors and downloads replace files: a new file renamed over it.
        writeFile(path + ".new", "something else");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + ".new", path));

        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        QCOMPARE(LauncherActions::open(*pinned, opener, launcher), LauncherActions::OpenResult::changed);
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(LauncherActions::locateBookmark(*pinned->bookmarkData).state, LauncherActions::BookmarkState::changed);
        QCOMPARE(LauncherActions::resolveBookmark(*pinned->bookmarkData), std::nullopt);

        // Pinned again, the new file opens.
        const auto again = LauncherActions::itemForFile(LauncherItem::Kind::file, path);
        QCOMPARE(LauncherActions::open(*again, opener, launcher), LauncherActions::OpenResult::opened);
        QCOMPARE(opener.opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    }

    void pinnedFileChangedInPlaceStillOpens()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("notes.txt");
        writeFile(path, "first");
        const auto pinned = LauncherActions::itemForFile(LauncherItem::Kind::file, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(" and more");
        file.close();
        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        QCOMPARE(LauncherActions::open(*pinned, opener, launcher), LauncherActions::OpenResult::opened);
        QCOMPARE(opener.opened, QList<QUrl> { QUrl::fromLocalFile(path) });
        QVERIFY(QFile::remove(path));
        QCOMPARE(LauncherActions::open(*pinned, opener, launcher), LauncherActions::OpenResult::unavailable);
    }

    void pinnedAppWhoseDesktopEntryAPackageUpdateReplacedStillStarts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("org.example.Notes.desktop");
        writeFile(path, "[Desktop Entry]\nName=Notes\nExec=notes\n");
        const auto pinned = LauncherActions::itemForFile(LauncherItem::Kind::application, path);
        writeFile(path + ".dpkg-new", "[Desktop Entry]\nName=Notes\nExec=notes --new\n");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + ".dpkg-new", path));
        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        QCOMPARE(LauncherActions::open(*pinned, opener, launcher), LauncherActions::OpenResult::opened);
        QCOMPARE(launcher.launched, QStringList { QStringLiteral("notes --new") });
    }

    void moduleSaysAPinnedFileHasChangedUntilTheNextOpen()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("report.pdf");
        writeFile(path, "%PDF");
        FakeKeyValueStore settings;
        PreferencesStore store(settings);
        ScriptedChooser chooser;
        RecordingUrlOpener opener;
        RecordingLauncher launcher;
        LauncherModule module(store, chooser, opener, launcher);
        QSignalSpy noticed(&module, &LauncherModule::noticeChanged);
        chooser.answer = path;
        module.addFile();
        QVERIFY(chooser.answerWith(path));
        QCOMPARE(store.current().launcherItems.size(), 1);
        const QString id = store.current().launcherItems.first().id.toString(QUuid::WithoutBraces);
        module.addWebsite(QStringLiteral("example.org"));
        const QString site = store.current().launcherItems.last().id.toString(QUuid::WithoutBraces);

        writeFile(path + ".part", "%PDF other");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + ".part", path));
        module.open(id);
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(module.notice(), QStringLiteral("“report” has changed since it was pinned."));
        QCOMPARE(noticed.count(), 1);

        module.open(site); // anything else opened: the line goes
        QCOMPARE(module.notice(), QString());
        QCOMPARE(noticed.count(), 2);
        QCOMPARE(opener.opened, QList<QUrl> { QUrl(QStringLiteral("https://example.org")) });
    }

    void symbolsAndMessages()
    {
        QCOMPARE(LauncherActions::symbol(LauncherItem::Kind::application), QStringLiteral("app"));
        QCOMPARE(LauncherActions::symbol(LauncherItem::Kind::file), QStringLiteral("doc"));
        QCOMPARE(LauncherActions::symbol(LauncherItem::Kind::website), QStringLiteral("globe"));
    }
};

QTEST_GUILESS_MAIN(TestLauncherActions)
#include "test_launcher_actions.moc"
