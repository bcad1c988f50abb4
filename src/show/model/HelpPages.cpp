/*
 * Finds the help page or the web address and passes it to shellOpen(); whatever stops it ends in
 * one notices::report. The text functions only build strings. Path and address are worked out
 * afresh on each call, so nothing is kept between calls.
 */
#include "show/model/HelpPages.h"

#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quill::help {

QString localHelpPage()
{
    return QDir(programFolder()).filePath(QStringLiteral("Quillmora Help/help.htm"));
}

QString productWebsite()
{
    // A value of blanks trims to empty, which openProductWebsite takes as no address set.
    return miscGlobalFunctions::readIniString(
        iniFilePath(), QLatin1String(kWebsiteSection), QLatin1String(kWebsiteKey), QString())
        .trimmed();
}

QString missingHelpText(const QString &page)
{
    return QStringLiteral("The help page \"%1\" is not in the program folder.")
        .arg(QDir::toNativeSeparators(page));
}

// Quotes the text as it stands: a web address must keep its slashes, so openLocalHelp converts its
// path before the call.
QString unopenedText(const QString &address)
{
    return QStringLiteral("\"%1\" could not be opened: the desktop has no program that opens it.")
        .arg(address);
}

QString noWebsiteText()
{
    return QStringLiteral("No product website address is set. Add it to quillmora.ini in the program "
                          "folder, section [%1], key %2.")
        .arg(QLatin1String(kWebsiteSection), QLatin1String(kWebsiteKey));
}

void openLocalHelp()
{
    const QString page = localHelpPage();
    // A page that is not there would only make the browser show its own error page.
    if (!QFileInfo(page).isFile()) {
        notices::report(missingHelpText(page));
        return;
    }
    if (!shellOpen().open(QUrl::fromLocalFile(page)))
        notices::report(unopenedText(QDir::toNativeSeparators(page)));
}

void openProductWebsite()
{
    const QString address = productWebsite();
    if (address.isEmpty()) {
        notices::report(noWebsiteText());
        return;
    }
    // An address written without its scheme ("www.example.com") is still a web site.
    const QUrl url = QUrl::fromUserInput(address);
    // The validity test comes first, so text that makes no URL never reaches the opener; the
    // message quotes the address as set, not as completed.
    if (!url.isValid() || !shellOpen().open(url))
        notices::report(unopenedText(address));
}

} // namespace quill::help
