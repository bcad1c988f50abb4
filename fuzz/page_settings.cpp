// A desk page's settings file (pageSetting.ini): every button section the file seems to
// hold read as the page load reads it (place, group, bump), the page's button mode, the ten
// groups as the groups' load and the submasters read them, the buttons regrouped into the
// groups read, and a button's place written into the page read back, held and from the file.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/DeskError.h"
#include "core/IniFile.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/PageSettings.h"

#include <QSet>

namespace quill::fuzz {

int page_settings(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratchFile(PageSettings::fileName(), bytes);

    // The buttons: one section each, named as the button; sections differing only in case
    // are one section to the reader.
    std::vector<ButtonPlace> buttons;
    QSet<QString> seen;
    PageSettings page(path);
    page.hold();
    for (const QString &name : IniFile::fromBytes(bytes).sectionNames()) {
        if (buttons.size() >= 64)
            break;
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
            continue;
        seen.insert(trimmed.toLower());
        // A stored number that is no number is the reading operation's to report.
        try {
            ButtonPlace b {trimmed, 0, 0};
            if (page.readButtonPosition(trimmed, b.top, b.left))
                buttons.push_back(b);
        } catch (const DeskError &) {
        }
        try {
            (void)page.buttonGroup(trimmed);
        } catch (const DeskError &) {
        }
        (void)page.isBump(trimmed);
    }
    (void)page.buttonMode();
    for (int32_t g = 1; g <= ButtonGroups::kMaxGroups; ++g) {
        try {
            (void)page.readGroup(g);
            (void)page.groupSubMaster(g);
        } catch (const DeskError &) {
        }
        const int32_t level = ButtonGroups::readSubMaster(path, g);
        if (level < 0 || level > 100)
            fail("page_settings",
                QStringLiteral("group %1's submaster reads %2, off the slider").arg(g).arg(level));
    }

    ButtonGroups groups;
    try {
        groups.load(path);
    } catch (const DeskError &) {
        // The groups read before the bad number stay shown, as the desk shows them.
    }
    if (groups.pageGroupCount() < 0 || groups.pageGroupCount() > ButtonGroups::kMaxGroups)
        fail("page_settings", QStringLiteral("%1 groups on one page").arg(groups.pageGroupCount()));
    for (int32_t g = 1; g <= groups.pageGroupCount(); ++g) {
        (void)groups.lowestTopInGroup(g, buttons, 0);
        (void)groups.lowestLeftInGroup(g, buttons, 0);
        try {
            (void)groups.firstButtonInGroup(g, buttons, path);
        } catch (const DeskError &) {
        }
    }
    // Regrouping writes each button the group its corner lies in, and that is what reads back.
    try {
        groups.regroup(path, buttons);
        for (const ButtonPlace &b : buttons) {
            const int32_t stored = ButtonGroups::storedGroupOfButton(path, b.name);
            const int32_t expected = groups.groupAtPoint(b.left + 10, b.top + 10);
            if (stored != expected)
                fail("page_settings",
                    QStringLiteral("button \"%1\" regrouped into %2 reads back as %3")
                        .arg(b.name)
                        .arg(expected)
                        .arg(stored));
        }
    } catch (const DeskError &) {
    }

    // A place the desk writes reads back, from the held copy and from the file.
    const QString name = QStringLiteral("Fuzz Button");
    double top = 0;
    double left = 0;
    page.writeButtonPosition(name, 1155, 2310, 3);
    if (!page.readButtonPosition(name, top, left) || top != 1155 || left != 2310
        || page.buttonGroup(name) != 3)
        fail("page_settings",
            QStringLiteral("a button's place written into the held page does not read back"));
    QString error;
    if (!page.commit(&error))
        fail("page_settings", QStringLiteral("the held page cannot be saved: ") + error);
    const PageSettings saved(path);
    top = left = 0;
    if (!saved.readButtonPosition(name, top, left) || top != 1155 || left != 2310
        || saved.buttonGroup(name) != 3)
        fail("page_settings", QStringLiteral("a button's place saved into the page does not read back"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(page_settings)
