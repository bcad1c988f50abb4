#pragma once

#include <QByteArray>
#include <QString>

// Texts in the desk's files are single bytes of Windows code page 1252. Qt's Latin-1 is
// not the same thing: 0x80..0x9F hold the euro sign, curly quotes and dashes there.
namespace quill::cp1252 {

QString decode(const char *bytes, qsizetype length);
inline QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// Characters the code page does not hold become '?', as the Windows conversion does.
QByteArray encode(const QString &text);

// The single byte of one character, the code that Asc gives in the desk's number helpers.
unsigned char toByte(QChar c);
QChar fromByte(unsigned char b);

} // namespace quill::cp1252
