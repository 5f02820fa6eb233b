#include "documents/DocumentFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct SafeNameCase
{
    const char* name;
    const char* given;
    const char* expected;
};

class SafeFileName : public ::testing::TestWithParam<SafeNameCase>
{
};

TEST_P(SafeFileName, keepsTheFileInItsFolder)
{
    EXPECT_EQ(DocumentFiles::safeFileName(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SafeFileName,
    ::testing::Values(SafeNameCase {"plainArabic", "كشف_يومي_2026-12-14.pdf", "كشف_يومي_2026-12-14.pdf"},
                      SafeNameCase {"slashes", "a/b\\c.pdf", "a_b_c.pdf"},
                      SafeNameCase {"parentFolder", "../../etc/passwd", ".._.._etc_passwd"},
                      SafeNameCase {"refusedByWindows", "INV<1>:\"2\"|?*.xlsx", "INV_1___2____.xlsx"},
                      SafeNameCase {"controlCharacters", "a\tb\nc\u007fd", "a b c d"},
                      // A name turned around by a mark would read as another file type.
                      SafeNameCase {"directionMarks", "\u202Efdp.exe\u200F", "fdp.exe"},
                      SafeNameCase {"trailingDotsAndBlanks", "report. . ", "report"},
                      SafeNameCase {"onlyDots", "..", "_"},
                      SafeNameCase {"empty", "", "_"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A name from a long text (an invoice number or a report name from sync) is cut to what the file system takes,
// at the end of its stem and between whole characters, and the file can be written.
struct LongNameCase
{
    const char* name;
    const char* piece; // repeated to make the stem
    int repeats;
    const char* extension;
};

class LongFileName : public ::testing::TestWithParam<LongNameCase>
{
};

TEST_P(LongFileName, isShortenedAndStillWritten)
{
    const LongNameCase& c = GetParam();
    const QString stem = QString::fromUtf8(c.piece).repeated(c.repeats);
    const QString extension = QString::fromUtf8(c.extension);
    const QString safe = DocumentFiles::safeFileName(stem + extension);

    EXPECT_LE(safe.toUtf8().size(), DocumentFiles::maximumNameBytes);
    EXPECT_GT(safe.toUtf8().size(), DocumentFiles::maximumNameBytes - 16) << "no more is cut than needed";
    EXPECT_TRUE(safe.endsWith(extension)) << safe.toStdString();
    EXPECT_TRUE(stem.startsWith(safe.chopped(extension.size()))) << "cut between whole characters";
    EXPECT_EQ(QString::fromUtf8(safe.toUtf8()), safe);
    EXPECT_EQ(DocumentFiles::safeFileName(safe), safe) << "a safe name stays as it is";

    QTemporaryDir folder;
    QFile file(folder.filePath(safe));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LongFileName,
                         ::testing::Values(LongNameCase {"latin", "INV-", 100, ".pdf"},
                                           LongNameCase {"arabicTwoBytesEach", "فاتورة_", 60, ".pdf"},
                                           LongNameCase {"emojiFourBytesEach", "🧾", 100, ".xlsx"},
                                           // A letter with its mark is one character to the reader: never cut apart.
                                           LongNameCase {"lettersWithMarks", "e\u0301", 200, ".pdf"},
                                           LongNameCase {"noExtension", "ب", 300, ""}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
