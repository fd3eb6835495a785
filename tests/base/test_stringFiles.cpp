// Tests of text files: reading lines in each code page, writing, appending, write errors
// after a successful open (a file-size limit), failed writes that keep the old file, pipes
// and devices refused, and the Qt-free Base64 notices.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>

#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "support/fileWriteFaults.h"
#include "support/test_stringSupport.h"

using textTest::fileBytesGet;
using textTest::fileBytesPut;
using textTest::hexOf;
using textTest::tempFolder;

namespace {

// Drives localString's file calls against real files and compares bytes on disk with UTF-16 text
// in memory. The reading tests place raw bytes with fileBytesPut and look at what readFromFile
// adds to the caller's text; the writing tests call save, s1ave or localFileWrite and fetch the
// result with fileBytesGet. Where a call reports trouble, stdout is captured around it and
// matched, because the reports are printed there. The state handed to readFromFile starts as
// localReturnStateOk, so another value afterwards can only come from the call.
const localString::possibleCodePage utf8 = localString::possibleCodePageUtf8;
const localString::possibleCodePage cp1251 = localString::possibleCodePageCp1251;
const localString::possibleCodePage cp866 = localString::possibleCodePageCp866;

std::u16string wide(const std::string& s) { return u16(s); }

} // namespace

TEST(localStringFiles, readTable)
{
    // The code page is held as an int so that rows can carry numbers such as 0 and 7, which are
    // cast to the enum only at the call. Code page 0 reads as UTF-8.
    struct row {
        std::string bytes;
        int codePage;
        // readFromFile appends to the text it is given, so each row fixes the text before and
        // after. With "old" before, the file "\nb" gives "old\n\nb": one line feed joins the old
        // text to the first, empty line, and the second ends that line. An empty file adds no line
        // at all, so "old" stays as it was.
        std::u16string before, after;
    };
    // Only the one CR directly before an LF belongs to the line end, so "a\r\r\nb" keeps its first
    // CR. The mark is skipped only at the start of a UTF-8 file; at the end it comes through as
    // U+FEFF. A sequence cut off by the end of the file gives U+FFFD. With code page 7 both lines
    // turn out empty, yet the line feed between them remains.
    const row rows[] = {
        {"a\r\nb\r\n", utf8, u"", u"a\nb"},
        {"\n\nx", utf8, u"", u"\n\nx"}, // leading empty lines are kept
        {"x\n", utf8, u"", u"x"},       // a final line feed leaves no empty line
        {"x\n\n", utf8, u"", u"x\n"},
        {"", utf8, u"", u""},
        {"", utf8, u"old", u"old"},
        {"a\nb", utf8, u"old", u"old\na\nb"}, // appending starts a new line
        {"\nb", utf8, u"old", u"old\n\nb"},
        {"a\rb\r", utf8, u"", u"a\rb\r"}, // a CR not before an LF stays
        {"a\r\r\nb", utf8, u"", u"a\r\nb"},
        {"\xEF\xBB\xBFабв\r\n", utf8, u"", u"абв"}, // a byte-order mark is skipped
        {"\xEF\xBB\xBFx", 0, u"", u"x"},
        {"\xEF\xBB\xBFx", cp1251, u"", u"п»їx"}, // in 1251 these bytes are letters
        {"x\xEF\xBB\xBF", utf8, u"", u"x\uFEFF"},
        {"\xC0\xE1\n\xA8\xB9", cp1251, u"", u"Аб\nЁ№"},
        {"\x80\xE0\r\n\xF0\xCE", cp866, u"", u"Ар\nЁ╬"},
        {"\xD0\x81\xE9", utf8, u"", u"Ё\uFFFD"},
        {"abc\ndef", 7, u"", u"\n"}, // an unknown code page converts nothing
    };
    tempFolder folder;
    const std::string path = folder / "in.txt";
    for (const row& r : rows) {
        fileBytesPut(path, r.bytes);
        localReturnStateType state = localReturnStateOk;
        // A fresh copy for every row, because the call changes the text in place.
        std::u16string text = r.before;
        EXPECT_TRUE(
            localString::readFromFile(state, wide(path), text, static_cast<localString::possibleCodePage>(r.codePage)))
            << hexOf(r.bytes);
        EXPECT_EQ(state, localReturnStateOk);
        EXPECT_EQ(hexOf(text), hexOf(r.after)) << hexOf(r.bytes);
    }
}

// A file longer than the reader's piece (1 MiB) with a line end, a sequence or an ill-formed
// run across the border of the pieces reads as the whole text decoded at once.
TEST(localStringFiles, readAcrossPieces)
{
    // 1048576 bytes. The rows place their tails around this offset, so a change of the reader's
    // piece size has to be followed here, or the rows no longer straddle a border.
    const std::size_t piece = std::size_t(1) << 20;
    struct row {
        // Sets where the border cuts the tail. With piece - 1 the first tail byte ends the first
        // piece: the CR of "\r\n" is then separated from its LF. With piece - 2 a four-byte
        // sequence is split two and two, with piece - 3 three and one.
        std::size_t prefix; // "a" bytes before the tail
        std::string tail;
        int codePage;
        std::u16string after; // the text after the prefix
    };
    // The bytes E0 80 give two U+FFFD, as 80 cannot follow E0, while F0 9F 98 is a correct
    // beginning that merely stops and gives one. Both must come out the same when the first byte
    // is in one piece and the rest in the next.
    const row rows[] = {
        {piece - 1, "\r\nb\r\n", utf8, u"\nb"},
        {piece - 1, "\xD0\xB1x", utf8, u"бx"},
        {piece - 2, "\xF0\x9F\x98\x80\n", utf8, u"\U0001F600"},
        {piece - 3, "\xF0\x9F\x98\x80", utf8, u"\U0001F600"},
        {piece - 1, "\xE0\x80x", utf8, u"\uFFFD\uFFFDx"},
        {piece - 1, "\xF0\x9F\x98", utf8, u"\uFFFD"}, // cut off by the end of the file
        {piece - 1, "\r\n", cp1251, u""},
        {piece, "\xC0\r\n\n", cp1251, u"А\n"},
    };
    tempFolder folder;
    const std::string path = folder / "long.txt";
    for (const row& r : rows) {
        fileBytesPut(path, std::string(r.prefix, 'a') + r.tail);
        localReturnStateType state = localReturnStateOk;
        std::u16string text;
        ASSERT_TRUE(
            localString::readFromFile(state, wide(path), text, static_cast<localString::possibleCodePage>(r.codePage)));
        // Sizes count UTF-16 units, so U+1F600 adds two. A wrong size has to end the test here,
        // since the substr below throws when the text is shorter than the prefix.
        ASSERT_EQ(text.size(), r.prefix + r.after.size()) << hexOf(r.tail);
        // Proves that the prefix is intact without printing a megabyte of hex on failure. When the
        // row expects nothing after the prefix, as for "\r\n", the whole text is "a" and the
        // search finds nothing.
        EXPECT_EQ(text.find_first_not_of(u'a'), r.after.empty() ? std::u16string::npos : r.prefix) << hexOf(r.tail);
        EXPECT_EQ(hexOf(text.substr(r.prefix)), hexOf(r.after)) << hexOf(r.tail);
    }
}

// What is no regular file reads as a missing one: a device or a pipe never streams in (a
// pipe without a writer does not block).
TEST(localStringFiles, unreadableFileIsState23AndKeepsText)
{
    tempFolder folder;
    // The pipe gets a name but no writer, so a plain blocking open for reading would wait here
    // forever.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // folder.path is the directory itself and "" is an empty name; both must end in the same state
    // as a file that does not exist.
    const std::string names[] = {folder / "missing.txt", folder.path, "", "/dev/zero", "/dev/null", folder / "pipe"};
    for (const std::string& name : names) {
        localReturnStateType state = localReturnStateOk;
        std::u16string text = u"kept";
        EXPECT_FALSE(localString::readFromFile(state, wide(name), text, utf8)) << name;
        EXPECT_EQ(state, localReturnStateFileNotFound) << name;
        EXPECT_EQ(text, u"kept");
        // Reset, so that the second overload, which takes the code page by name, has to set the
        // state itself.
        state = localReturnStateOk;
        EXPECT_FALSE(localString::readFromFile(state, wide(name), text, std::u16string(u"CP1251")));
        EXPECT_EQ(state, localReturnStateFileNotFound);
    }
}

TEST(localStringFiles, codePageByName)
{
    struct row {
        std::u16string name;
        localString::possibleCodePage page;
    };
    // Case is ignored, as are blanks, tabs and line feeds around the name, but not a CR or an
    // inner blank. A shortened name counts from four characters on: "CP86" is 866 and "CP12" is
    // 1251, while "CP8" and "CP1" are too short. A longer name such as "CP8660" does not match.
    // Whatever does not match means UTF-8.
    const row rows[] = {
        {u"cp866", cp866}, {u" CP86\t", cp866}, {u"Cp866", cp866}, {u"\nCP866 ", cp866},
        {u"CP8", utf8},    {u"CP8660", utf8},   {u"CP8666", utf8}, {u"cp1251", cp1251},
        {u"CP12", cp1251}, {u"cp125", cp1251},  {u"CP1", utf8},    {u"CP12510", utf8},
        {u"Utf8", utf8},   {u"", utf8},         {u"CP 866", utf8}, {u"\rCP866", utf8},
    };
    for (const row& r : rows) EXPECT_EQ(localString::codePageByName(r.name), r.page) << hexOf(r.name);
}

TEST(localStringFiles, readByNameUsesThatCodePage)
{
    tempFolder folder;
    // Two bytes that each code page reads differently: letters in 1251, a box-drawing sign and a
    // letter in 866, and two ill-formed bytes in UTF-8. A wrongly chosen page therefore cannot
    // pass.
    fileBytesPut(folder / "f.txt", "\xC0\xF0");
    localReturnStateType state = localReturnStateOk;
    std::u16string in866, in1251, inUtf8;
    // The names are passed as std::u16string to pick the overload that looks the code page up. The
    // shortened forms show that it follows the same matching as codePageByName.
    EXPECT_TRUE(localString::readFromFile(state, wide(folder / "f.txt"), in866, std::u16string(u" cp86 ")));
    EXPECT_TRUE(localString::readFromFile(state, wide(folder / "f.txt"), in1251, std::u16string(u"CP125")));
    EXPECT_TRUE(localString::readFromFile(state, wide(folder / "f.txt"), inUtf8, std::u16string(u"Utf8")));
    EXPECT_EQ(in866, u"└Ё");
    EXPECT_EQ(in1251, u"Ар");
    EXPECT_EQ(inUtf8, u"\uFFFD\uFFFD");
}

// Each code page reads back what it wrote; every line survives.
TEST(localStringFiles, roundTripPerCodePage)
{
    struct row {
        localString::possibleCodePage page;
        std::u16string text;
    };
    // No text ends with a line feed, because reading drops the final one: "x\n" would come back as
    // "x". Leading and inner empty lines do survive. Each text uses only characters that its code
    // page has.
    const row rows[] = {
        {utf8, u"\n\nпервая строка\n\tвторая: Ёё €\U0001F600\n\nlast"},
        {localString::possibleCodePage(0), u"\nNull means UTF-8: ё"},
        {cp1251, u"\nЁлка № 5 — «ёж» €\n\nконец"},
        {cp866, u"\n╔══╗ Ёж ё №\n\nконец"},
    };
    tempFolder folder;
    for (const row& r : rows) {
        const std::string path = folder / "round.txt";
        ASSERT_TRUE(localString::save(0, r.page, r.text, wide(path)));
        localReturnStateType state = localReturnStateOk;
        // Must start empty, since reading appends.
        std::u16string back;
        ASSERT_TRUE(localString::readFromFile(state, wide(path), back, r.page));
        EXPECT_EQ(hexOf(back), hexOf(r.text)) << r.page;
    }
}

TEST(localStringFiles, saveWritesLineFeedsWithoutMark)
{
    tempFolder folder;
    const std::string path = folder / "out.txt";
    struct row {
        localString::possibleCodePage page;
        std::string bytes;
    };
    // The final line feed of the text is written as it stands, with no CR and no byte-order mark.
    // The last row still returns true and leaves an empty file: the bytes of the row before it are
    // replaced by nothing.
    const row rows[] = {
        {utf8, "\xD0\x81\xD1\x91\nA\n"},
        {cp1251, "\xA8\xB8\nA\n"},
        {cp866, "\xF0\xF1\nA\n"},
        {localString::possibleCodePage(9), ""}, // an unknown code page writes nothing
    };
    for (const row& r : rows) {
        EXPECT_TRUE(localString::save(0, r.page, u"Ёё\nA\n", wide(path)));
        EXPECT_EQ(hexOf(fileBytesGet(path)), hexOf(r.bytes)) << r.page;
    }
    // The first argument selects the mode: 0 replaces the file, any other value tried here (1 and
    // 7) appends. Unlike reading, appending puts no line feed in between, and each call converts
    // only its own text, so the file ends up as "a", two UTF-8 bytes and one 1251 byte.
    ASSERT_TRUE(localString::save(0, utf8, u"a", wide(path)));
    ASSERT_TRUE(localString::save(1, utf8, u"б", wide(path)));
    ASSERT_TRUE(localString::save(7, cp1251, u"в", wide(path)));
    EXPECT_EQ(fileBytesGet(path), "a\xD0\xB1\xE2");
    // Saving an empty text in mode 0 is a real write: it empties the file.
    ASSERT_TRUE(localString::save(0, utf8, u"", wide(path)));
    EXPECT_EQ(fileBytesGet(path), "");
}

TEST(localStringFiles, saveAcceptsBackslashesInNames)
{
    tempFolder folder;
    // Only the last separator is a backslash. The file must turn up inside the folder, not beside
    // it under a name that contains a backslash.
    std::u16string name = wide(folder.path) + u"\\файл.txt";
    ASSERT_TRUE(localString::save(0, utf8, u"x", name));
    EXPECT_EQ(fileBytesGet(folder / "файл.txt"), "x");
}

TEST(localStringFiles, saveWithEmptyNameFailsSilently)
{
    // Stdout is captured to show that an empty name gives only the false result, with no report,
    // unlike a name that cannot be opened.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, utf8, u"x", u""));
    EXPECT_FALSE(localString::s1ave(0, u"x", u"", false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(localStringFiles, saveThatCannotOpenReports)
{
    tempFolder folder;
    // The folder "no" does not exist, so the open itself fails.
    const std::string path = folder / "no/such.txt";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, utf8, u"x", wide(path)));
    const std::string out = testing::internal::GetCapturedStdout();
    // regex_match must cover the whole output, so one extra line fails the test. The line number
    // is left open because it changes whenever the source moves.
    EXPECT_TRUE(
        std::regex_match(out, std::regex(" Error write file!!! \\[" + path +
                                         "\\]  func: save file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n")))
        << out;
}

// The child's part of writeErrorAfterOpenIsFailure: 0 when both writes failed with their
// reports.
int writeErrorChild()
{
    tempFolder folder;
    const std::string path = folder / "out.txt";
    // Going past the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write returns an error instead, and that error is what the test needs.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 1000 bytes, and an ordinary process cannot raise a hard limit
    // again. That is why this runs in a child process.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    testing::internal::CaptureStdout();
    // 600 letters of two UTF-8 bytes make 1200 bytes, and the 2000 letters below are one byte each
    // in 866. Both exceed 1000, so the open succeeds and the write fails, once when replacing and
    // once when appending.
    const bool saved = localString::save(0, utf8, std::u16string(600, u'д'), wide(path));
    const bool appended = localString::save(1, cp866, std::u16string(2000, u'д'), wide(path));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string report = " Error write file!!! \\[" + path +
                               "\\]  func: save file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n"
                               " Error: writing to file failed after open!!! \\[" +
                               path + "\\]  func: save file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n";
    // The parent sees only the exit code and stderr, so the reports go to stderr, where a failed
    // EXPECT_EXIT can show them.
    std::cerr << out;
    // Each of the two calls must print the same pair of lines, so the pattern is matched twice in
    // a row.
    return !saved && !appended && std::regex_match(out, std::regex(report + report)) ? 0 : 1;
}

// A write that fails after the file opened (past a file-size limit, in a child process) is a
// failure, reported as a failed open plus a line saying that the write failed.
TEST(localStringFiles, writeErrorAfterOpenIsFailure)
{
    // writeErrorChild has returned before _Exit runs, so its locals are already destroyed; _Exit
    // then skips the exit handlers inherited from the parent. The empty pattern accepts any
    // stderr, which leaves the exit code to decide.
    EXPECT_EXIT(std::_Exit(writeErrorChild()), testing::ExitedWithCode(0), "");
}

// Whole-file writers keep the old file when the write fails and write into no pipe or
// device; appends refuse pipes and devices too.
TEST(localStringFiles, failedWritesKeepTheOldFile)
{
    using fileWriteFaults::writer;
    // Every entry is brought to one shape, path and text in and success out, so that the same
    // checks run on each. The last argument of s1ave selects 1251 instead of UTF-8, so both of its
    // forms are listed.
    const std::pair<const char*, writer> wholeFileWriters[] = {
        {"save", [](const std::string& path,
                    const std::string& text) { return localString::save(0, cp1251, wide(text), wide(path)); }},
        {"s1ave", [](const std::string& path,
                     const std::string& text) { return localString::s1ave(0, wide(text), wide(path), false); }},
        {"s1ave in 1251", [](const std::string& path,
                             const std::string& text) { return localString::s1ave(0, wide(text), wide(path), true); }},
        {"replace",
         [](const std::string& path, const std::string& text) {
             return localFileWrite::replace(path, text) == localFileWrite::outcome::ok;
         }},
    };
    for (const auto& w : wholeFileWriters) {
        // Names the writer in a failure message, as the checks are shared by all of them.
        SCOPED_TRACE(w.first);
        fileWriteFaults::sizeLimitCheck(w.second);
        // The reports of refused writes are swallowed here; only the results count in this loop.
        testing::internal::CaptureStdout();
        fileWriteFaults::pipeAndDeviceCheck(w.second);
        testing::internal::GetCapturedStdout();
    }
    // One capture spans both appending writers, because the output is examined afterwards.
    testing::internal::CaptureStdout();
    fileWriteFaults::pipeAndDeviceCheck([](const std::string& path, const std::string& text) {
        return localString::save(1, utf8, wide(text), wide(path));
    });
    fileWriteFaults::pipeAndDeviceCheck([](const std::string& path, const std::string& text) {
        return localFileWrite::append(path, text) == localFileWrite::outcome::ok;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    // /dev/full accepts an open and fails on write. Having the first report without "failed after
    // open" shows that the device was refused before any write was tried.
    EXPECT_NE(out.find(" Error write file!!! [/dev/full]  func: save"), std::string::npos) << out;
    EXPECT_EQ(out.find("failed after open"), std::string::npos) << out;
}

// A replaced file keeps its permissions; a symbolic link is written through and stays a link.
TEST(localStringFiles, replaceKeepsModeAndLinks)
{
    tempFolder folder;
    const std::string path = folder / "kept.txt";
    fileBytesPut(path, "old");
    // Set by chmod, which does not apply the umask, so the expected mode is the same on every
    // machine.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The target is relative and is resolved from the link's own folder.
    ASSERT_EQ(symlink("kept.txt", (folder / "link").c_str()), 0);
    EXPECT_TRUE(localString::save(0, utf8, u"через ссылку", wide(folder / "link")));
    EXPECT_EQ(fileBytesGet(path), "через ссылку");
    struct stat st;
    // lstat looks at the link itself; the stat below looks at the file.
    ASSERT_EQ(lstat((folder / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Just kept.txt and the link: a temporary file left over from the replacement would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
              2);
}

TEST(localStringFiles, s1aveWritesAndReportsFailures)
{
    tempFolder folder;
    const std::string path = folder / "old.txt";
    // With true the text is written in 1251, one byte a letter. The append below uses false and
    // adds the two UTF-8 bytes of its letter straight after the line feed.
    EXPECT_TRUE(localString::s1ave(0, u"Ёж\n", wide(path), true));
    EXPECT_EQ(fileBytesGet(path), "\xA8\xE6\n");
    EXPECT_TRUE(localString::s1ave(1, u"ё", wide(path), false));
    EXPECT_EQ(fileBytesGet(path), "\xA8\xE6\n\xD1\x91");

    const std::string missing = folder / "no/old.txt";
    const std::string trace = "  func: s1ave file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n";
    struct row {
        std::string name;
        bool inCp1251;
        // A pattern rather than plain text, hence the escaped brackets and dots.
        std::string out;
    };
    // The UTF-8 form prints an additional "Error open file!" line before the common report; the
    // 1251 form prints the report alone. /dev/full gives the same lines as a folder that does not
    // exist.
    const row rows[] = {
        {missing, false,
         "Error open file! s1ave file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n"
         " Error write file!!! \\[" +
             missing + "\\]" + trace},
        {missing, true, " Error write file!!! \\[" + missing + "\\]" + trace},
        {"/dev/full", false,
         "Error open file! s1ave file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n"
         " Error write file!!! \\[/dev/full\\]" +
             trace},
        {"/dev/full", true, " Error write file!!! \\[/dev/full\\]" + trace},
    };
    for (const row& r : rows) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(localString::s1ave(0, u"текст", wide(r.name), r.inCp1251));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(std::regex_match(out, std::regex(r.out))) << out;
    }
}

// Without Qt, Base64 files are refused with a notice: nothing is read, no file
// is created or emptied, and neither call reports success.
TEST(localStringFiles, base64IsRefusedWithoutQt)
{
    tempFolder folder;
    const std::string path = folder / "pic.b64";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageBase64, u"QUJD", wide(path)));
    std::string out = testing::internal::GetCapturedStdout();
    // Checked before the test makes the file itself, so it shows that the refused save created
    // nothing.
    EXPECT_FALSE(localStd::fileExist(wide(path)));
    EXPECT_TRUE(std::regex_match(out, std::regex("function localString::save\\(\\) with parameter "
                                                 "localString::possibleCodePageBase64 enabled only in GUI-mode  ! "
                                                 "func: save file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n")))
        << out;

    // Now the file exists, and mode 0 would normally replace it. Its three bytes must survive the
    // refusal.
    fileBytesPut(path, "ABC");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageBase64, u"QUJD", wide(path)));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fileBytesGet(path), "ABC");

    localReturnStateType state = localReturnStateOk;
    std::u16string text = u"kept";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::readFromFile(state, wide(path), text, localString::possibleCodePageBase64));
    out = testing::internal::GetCapturedStdout();
    // The file is present at this point, so the state tells a refused code page apart from a
    // missing file.
    EXPECT_EQ(state, localReturnStateGuiOnly);
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(std::regex_match(out, std::regex("function localString::readFromFile\\(\\) with parameter "
                                                 "localString::possibleCodePageBase64 enabled only in GUI-mode  ! "
                                                 "func: readFromFile file: \\.\\./lib/localInterpretatorUTF8 "
                                                 "line: [0-9]+\n")))
        << out;
}
