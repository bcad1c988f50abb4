#pragma once

#include <QString>

// The desk's help: the HTML pages shipped in the program folder, and the maker's web site
// whose address is a setting. Both go to the desktop's opener (the browser); the top bar's
// help menu and the programming panel open the same pages.
namespace quill::help {

// "Quillmora Help/help.htm" below the program folder.
QString localHelpPage();

// Where the product web site's address is set: quillmora.ini, [Support] ProductWebsite.
inline constexpr const char *kWebsiteSection = "Support";
inline constexpr const char *kWebsiteKey = "ProductWebsite";
// The address, trimmed; empty when none is set.
QString productWebsite();

// Each opens its page in the browser, or tells the operator in one box why nothing opened:
// the help page is missing, no address is set, or the desktop has no program for it.
void openLocalHelp();
void openProductWebsite();

QString missingHelpText(const QString &page);
QString unopenedText(const QString &address);
QString noWebsiteText();

} // namespace quill::help
