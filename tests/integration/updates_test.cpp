/*
 * Tests the update check's pure steps first, then the networked UpdateChecker. The pure steps
 * cover file names and URL, the version read from the window title, comparison with a version
 * file, parsing that file and presenting a verdict. CompareWithVersionFile turns a title and a
 * VersionFile into an UpdateVerdict with kind, message and askMore. PresentUpdateVerdict shows or
 * asks through UserPrompts and returns an address only for an accepted verdict with a web address.
 * UpdateChecker fetches the version file, trying names in turn, and reports through verdictReady,
 * failed and finished.
 */
#include "integration/net/update_checker.h"
#include "integration/updates.h"

#include "integration_support.h"

#include <gtest/gtest.h>

using namespace trelvio;
using testnet::FakeHttpServer;
using testnet::HttpAnswer;
using testnet::HttpRequest;
using testnet::RecordingPrompts;

namespace {

// A version file with the given version, a fixed web info address and an optional note.
VersionFile Remote(const char* version, const char* note = "")
{
    return {QString::fromLatin1(version), QStringLiteral("https://www.example.com/news"),
            QString::fromUtf8(note)};
}

} // namespace

TEST(UpdateCheck, VersionFileNamesInTheOrderTried)
{
    // The language file is tried first, then the English one, then the plain name.
    EXPECT_EQ(UpdateFileNames("Polski"),
              QStringList({"oqnhlca3.Polski.upd", "oqnhlca3.English.upd", "oqnhlca3.upd"}));
    // The file URL is the base address plus /download/upd/ and the name.
    EXPECT_EQ(UpdateFileUrl(QUrl("https://dl.example.com"), "oqnhlca3.upd").toString(),
              "https://dl.example.com/download/upd/oqnhlca3.upd");
}

TEST(UpdateCheck, CurrentVersionFromTheTitle)
{
    // The name and the "v" before the number are dropped, leaving 1.75.
    EXPECT_DOUBLE_EQ(double(CurrentVersionFromTitle("Trelvio v1.75")), 1.75);
    EXPECT_DOUBLE_EQ(double(CurrentVersionFromTitle("Trelvio 2.1")), 2.1);
    // A blank at the second character or earlier is not the name's end: nothing is removed.
    EXPECT_DOUBLE_EQ(double(CurrentVersionFromTitle("T 1 v2")), 12.0);
}

TEST(UpdateCheck, MessagesForEqualFreePaidAndUnpublished)
{
    struct Case {
        const char* title;
        const char* remote;
        UpdateKind kind;
        const char* message;
    } cases[] = {
        {"Trelvio v1.75", "1.75", UpdateKind::UpToDate, "Masz zainstalowaną najnowszą wersję programu."},
        {"Trelvio v1.75", "1.8", UpdateKind::NewerFree,
         "Jest dostępna bezpłatna aktualizacja programu do wersji 1.8\n\nCzy chcesz dowiedzieć się więcej?"},
        {"Trelvio v1.75", "2.0", UpdateKind::NewerPaid,
         "Jest dostępna płatna aktualizacja programu do wersji 2.0\n\nCzy chcesz dowiedzieć się więcej?"},
        {"Trelvio v1.75", "1,9", UpdateKind::NewerFree,
         "Jest dostępna bezpłatna aktualizacja programu do wersji 1,9\n\nCzy chcesz dowiedzieć się więcej?"},
        {"Trelvio v1.75", "1.7", UpdateKind::Unpublished, "Używasz najnowszej, jeszcze niepublikowanej wersji!"},
        {"Trelvio v1.75", "abc", UpdateKind::Unpublished, "Używasz najnowszej, jeszcze niepublikowanej wersji!"},
    };
    // 1.8 over 1.75 is free and 2.0 is paid. A comma is read as a decimal point but kept as
    // written in the message. A lower or unreadable remote version means unpublished.
    for (const Case& c : cases) {
        const UpdateVerdict v = CompareWithVersionFile(QString::fromLatin1(c.title), Remote(c.remote));
        EXPECT_EQ(v.kind, c.kind) << c.remote;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << c.remote;
        // Only a newer version comes with a question.
        EXPECT_EQ(v.askMore, c.kind == UpdateKind::NewerFree || c.kind == UpdateKind::NewerPaid);
    }
}

TEST(UpdateCheck, NoteLineBreaksAndTheVersionFileLines)
{
    // Lines are split on CR LF, and #13 in the note becomes a line break; anything after the third
    // line is ignored.
    const VersionFile file = ParseVersionFile("1.8\r\nhttps://www.example.com/news\r\nNowe#13funkcje\r\nignored");
    EXPECT_EQ(file.version, "1.8");
    EXPECT_EQ(file.infoAddress, "https://www.example.com/news");
    EXPECT_EQ(file.note, "Nowe\nfunkcje");
    // The note sits between the version sentence and the question, with a blank line on each side.
    EXPECT_EQ(CompareWithVersionFile("Trelvio v1.75", file).message,
              QString::fromUtf8("Jest dostępna bezpłatna aktualizacja programu do wersji 1.8\n\n"
                                "Nowe\nfunkcje\n\nCzy chcesz dowiedzieć się więcej?"));
    // A one-line file leaves the address and the note empty.
    const VersionFile shortFile = ParseVersionFile("1.8");
    EXPECT_TRUE(shortFile.infoAddress.isEmpty());
    EXPECT_TRUE(shortFile.note.isEmpty());
}

TEST(UpdateCheck, OnlyWebAddressesFromTheServerAreOpened)
{
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://www.example.com/news", true},
        {"http://www.example.com/news", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"", false},
    };
    // Only http and https addresses come back to be opened; file paths, other schemes and an empty
    // address do not.
    for (const Case& c : cases) {
        RecordingPrompts yes(true);
        // 1.1 over 1.0 is newer, so one question is always asked before the address is judged.
        UpdateVerdict v = CompareWithVersionFile("Trelvio v1.0", Remote("1.1"));
        v.infoAddress = QString::fromLatin1(c.address);
        EXPECT_EQ(!PresentUpdateVerdict(v, yes).isEmpty(), c.opened) << c.address;
        EXPECT_EQ(yes.asked.size(), 1);
    }
    RecordingPrompts no(false);
    // A declined question returns nothing to open.
    EXPECT_TRUE(PresentUpdateVerdict(CompareWithVersionFile("Trelvio v1.0", Remote("1.1")), no).isEmpty());
    RecordingPrompts plain(true);
    // An up-to-date verdict is shown as a message, with no question.
    EXPECT_TRUE(PresentUpdateVerdict(CompareWithVersionFile("Trelvio v1.0", Remote("1.0")), plain).isEmpty());
    EXPECT_EQ(plain.shown, QStringList{QString::fromUtf8("Masz zainstalowaną najnowszą wersję programu.")});
    EXPECT_TRUE(plain.asked.isEmpty());
}

TEST(UpdateChecker, FallsBackToTheEnglishFileThenReportsNoServer)
{
    // Only the English file exists; every other path gets 404.
    FakeHttpServer server([](const HttpRequest& r) -> HttpAnswer {
        if (r.path == "/download/upd/oqnhlca3.English.upd")
            return {200, "2.0\r\nhttps://www.example.com/v2\r\n"};
        return {404, "missing"};
    });
    UpdateSettings settings;
    settings.downloadAddress = server.baseUrl();
    settings.timeoutMs = 2000;
    UpdateChecker checker(settings);
    std::vector<UpdateVerdict> verdicts;
    QStringList failures;
    int finished = 0;
    QObject::connect(&checker, &UpdateChecker::verdictReady, [&](const UpdateVerdict& v) { verdicts.push_back(v); });
    QObject::connect(&checker, &UpdateChecker::failed, [&](const QString& m) { failures << m; });
    QObject::connect(&checker, &UpdateChecker::finished, [&] { ++finished; });

    ASSERT_TRUE(checker.check("Polski", "Trelvio v1.75"));
    ASSERT_TRUE(testnet::WaitFor([&] { return finished == 1; }));
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].kind, UpdateKind::NewerPaid);
    EXPECT_EQ(verdicts[0].infoAddress, "https://www.example.com/v2");
    // The language file failed and the English one answered, so no third request was made.
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].path, "/download/upd/oqnhlca3.Polski.upd");
    EXPECT_EQ(server.requests[1].path, "/download/upd/oqnhlca3.English.upd");
    EXPECT_EQ(server.requests[1].method, "GET");

    // An unknown language falls back to the English file in the same way, with no failure.
    ASSERT_TRUE(checker.check("Deutsch", "Trelvio v1.75"));
    ASSERT_TRUE(testnet::WaitFor([&] { return finished == 2; }));
    EXPECT_TRUE(failures.isEmpty());

    // Every path gets 404, so all three names fail.
    FakeHttpServer empty([](const HttpRequest&) { return HttpAnswer{404, ""}; });
    settings.downloadAddress = empty.baseUrl();
    UpdateChecker nothing(settings);
    QObject::connect(&nothing, &UpdateChecker::failed, [&](const QString& m) { failures << m; });
    QObject::connect(&nothing, &UpdateChecker::finished, [&] { ++finished; });
    nothing.check("Polski", "Trelvio v1.75");
    ASSERT_TRUE(testnet::WaitFor([&] { return finished == 3; }));
    // One failure message covers the whole check, not one per file.
    EXPECT_EQ(failures, QStringList{QString::fromUtf8("Nie mogę połączyć się z serwerem")});
    // One request per name in the fallback list.
    EXPECT_EQ(empty.requests.size(), 3u);
}
