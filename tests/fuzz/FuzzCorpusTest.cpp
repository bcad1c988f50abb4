#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace quill;

namespace {

QDir corpusDir()
{
    return QDir(QStringLiteral(QUILL_FUZZ_CORPUS_DIR));
}

class FuzzCorpusTest : public ::testing::TestWithParam<fuzz::NamedEntry> { };

std::string entryName(const ::testing::TestParamInfo<fuzz::NamedEntry> &info)
{
    return info.param.name;
}

} // namespace

// Each seed and each input the fuzzing kept goes through the same entry the fuzz target
// runs: a crash, a sanitizer report or a broken property aborts the test.
TEST_P(FuzzCorpusTest, EveryCorpusFileRunsThroughItsEntry)
{
    const fuzz::NamedEntry e = GetParam();
    const QDir folder(corpusDir().filePath(QLatin1String(e.name)));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no seeds in " << folder.path().toStdString();
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(e.entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
}

// The empty input and a single byte reach every reader's earliest refusal.
TEST_P(FuzzCorpusTest, EmptyAndOneByteInputsAreRefusedQuietly)
{
    const fuzz::NamedEntry e = GetParam();
    const uint8_t one[] = {0xFF};
    EXPECT_EQ(e.entry(one, 0), 0);
    EXPECT_EQ(e.entry(one, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzCorpusTest, ::testing::ValuesIn(fuzz::kEntries), entryName);

// A corpus folder without an entry would be kept but never run.
TEST(FuzzCorpus, EveryCorpusFolderBelongsToAnEntry)
{
    std::set<std::string> names;
    for (const fuzz::NamedEntry &e : fuzz::kEntries)
        names.insert(e.name);
    for (const QString &folder : corpusDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(names.count(folder.toStdString())) << folder.toStdString();
}
