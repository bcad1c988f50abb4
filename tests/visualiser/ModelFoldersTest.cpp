// The insert object dialog's folder list on a folder tree: the folders from the program
// folder down to the chosen one and its sub-folders, no way out of the program folder (a
// "..", an absolute path elsewhere, a link that leads out), and the model files of a
// folder in any case of ".3ds", hidden ones included.
#include "visualiser/model/ModelFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::scene {
namespace {

class ModelFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        top = base.filePath(QStringLiteral("Quillmora"));
        for (const char *folder : {"3dObjects/Trusses/Box", "3dObjects/Set", "3dObjects/.cache", "images"})
            ASSERT_TRUE(QDir().mkpath(top + QLatin1Char('/') + QLatin1String(folder)));
        ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("Elsewhere"))));
        ASSERT_TRUE(
            QFile::link(base.filePath(QStringLiteral("Elsewhere")), top + QStringLiteral("/3dObjects/Out")));
        for (const char *file :
            {"3dObjects/Trusses/Beam.3DS", "3dObjects/Trusses/arch.3ds", "3dObjects/Trusses/.spare.3ds",
                "3dObjects/Trusses/notes.txt", "3dObjects/Trusses/old.3ds.bak"}) {
            QFile f(top + QLatin1Char('/') + QLatin1String(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    static QStringList names(const std::vector<FolderEntry> &entries)
    {
        QStringList out;
        for (const FolderEntry &e : entries)
            out << QStringLiteral("%1%2%3").arg(
                QString(e.depth, QLatin1Char('>')), e.name, e.open ? "/" : "");
        return out;
    }

    QTemporaryDir base;
    QString top;
};

TEST_F(ModelFoldersTest, TheListShowsThePathDownToTheChosenFolderAndItsSubFolders)
{
    const QString objects = top + QStringLiteral("/3dObjects");
    EXPECT_EQ(names(folderListEntries(top, objects)),
        (QStringList {"Quillmora/", ">3dObjects/", ">>Set", ">>Trusses"}))
        << "neither the link that leads out of the program folder nor the hidden folder is offered";
    const std::vector<FolderEntry> trusses = folderListEntries(top, objects + QStringLiteral("/Trusses"));
    EXPECT_EQ(names(trusses), (QStringList {"Quillmora/", ">3dObjects/", ">>Trusses/", ">>>Box"}));
    EXPECT_EQ(trusses[1].path, objects);
    EXPECT_EQ(trusses[3].path, objects + QStringLiteral("/Trusses/Box"));
    EXPECT_EQ(names(folderListEntries(top, top)), (QStringList {"Quillmora/", ">3dObjects", ">images"}));
}

TEST_F(ModelFoldersTest, NoFolderOutsideTheProgramFolderCanBeChosen)
{
    const QString objects = top + QStringLiteral("/3dObjects");
    struct Case {
        QString folder;
        std::optional<QString> chosen;
    };
    const std::vector<Case> cases {
        {objects + QStringLiteral("/Set/../Trusses"), objects + QStringLiteral("/Trusses")},
        {QStringLiteral("3dObjects/Set"), objects + QStringLiteral("/Set")}, // relative to the top
        {top + QStringLiteral("/.."), std::nullopt},
        {objects + QStringLiteral("/../../Elsewhere"), std::nullopt}, {QStringLiteral(".."), std::nullopt},
        {base.filePath(QStringLiteral("Elsewhere")), std::nullopt},
        {objects + QStringLiteral("/Out"), std::nullopt}, // a link that leads out
        {objects + QStringLiteral("/Missing"), std::nullopt},
        {objects + QStringLiteral("/Trusses/arch.3ds"), std::nullopt}, // a file, not a folder
        {base.filePath(QStringLiteral("QuillmoraOld")), std::nullopt}, // a name that begins alike
    };
    ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("QuillmoraOld"))));
    for (const Case &c : cases) {
        EXPECT_EQ(folderInside(top, c.folder), c.chosen) << c.folder.toStdString();
        EXPECT_EQ(folderListEntries(top, c.folder).empty(), !c.chosen) << c.folder.toStdString();
    }
}

TEST_F(ModelFoldersTest, AFolderOffersItsModelsInAnyCaseHiddenOnesIncluded)
{
    EXPECT_EQ(modelFilesIn(top + QStringLiteral("/3dObjects/Trusses")),
        (QStringList {".spare.3ds", "arch.3ds", "Beam.3DS"}));
    EXPECT_TRUE(modelFilesIn(top + QStringLiteral("/3dObjects/Set")).isEmpty());
}

} // namespace
} // namespace quill::scene
