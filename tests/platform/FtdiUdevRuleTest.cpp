// The udev rule the program ships for its USB-DMX interfaces, as udev reads it: every
// interface the driver opens is given to the operator, and nothing else.
#include "platform/model/FtdiUsbIds.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace quill;

namespace {

struct Rule {
    QString vendor;
    QString product;
    QString line;
};

// The rule lines of the file: comments and blank lines left out, each ATTR{idVendor} and
// ATTR{idProduct} match read as udev would.
std::vector<Rule> readRules(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    std::vector<Rule> rules;
    static const QRegularExpression match(
        QStringLiteral(R"re(ATTRS?\{(idVendor|idProduct)\}=="([0-9a-fA-F]{4})")re"));
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        Rule r;
        r.line = line;
        for (auto it = match.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            (m.captured(1) == u"idVendor" ? r.vendor : r.product) = m.captured(2).toLower();
        }
        rules.push_back(r);
    }
    return rules;
}

QString hex4(uint16_t v)
{
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0'));
}

} // namespace

TEST(FtdiUdevRuleTest, TheShippedRuleGivesTheOperatorEveryInterfaceTheDriverOpensAndNothingElse)
{
    const std::vector<Rule> rules
        = readRules(QStringLiteral(QUILL_TEST_RESOURCES "/udev/60-quillmora-ftdi.rules"));
    ASSERT_FALSE(rules.empty());
    QSet<QString> named;
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.line.toStdString());
        ASSERT_FALSE(r.vendor.isEmpty());
        ASSERT_FALSE(r.product.isEmpty());
        // A USB device node, readable and writable by the seat's user and by plugdev:
        // libusb opens the node itself.
        EXPECT_TRUE(r.line.contains(QStringLiteral("SUBSYSTEM==\"usb\"")));
        EXPECT_TRUE(r.line.contains(QStringLiteral("TAG+=\"uaccess\"")));
        EXPECT_TRUE(r.line.contains(QStringLiteral("GROUP=\"plugdev\"")));
        EXPECT_TRUE(r.line.contains(QStringLiteral("MODE=\"0664\""))
            || r.line.contains(QStringLiteral("MODE=\"0660\"")));
        bool ours = false;
        for (const UsbId &id : kFtdiDmxInterfaceIds)
            ours = ours || (hex4(id.vendor) == r.vendor && hex4(id.product) == r.product);
        EXPECT_TRUE(ours) << "a rule for a device the driver never opens";
        named.insert(r.vendor + QLatin1Char(':') + r.product);
    }
    for (const UsbId &id : kFtdiDmxInterfaceIds)
        EXPECT_TRUE(named.contains(hex4(id.vendor) + QLatin1Char(':') + hex4(id.product)))
            << "no rule for the " << id.chip << " (" << hex4(id.vendor).toStdString() << ":"
            << hex4(id.product).toStdString() << ")";
}

TEST(FtdiUdevRuleTest, TheDriverTakesFtdisOwnChipsOnly)
{
    EXPECT_TRUE(isFtdiDmxInterface(0x0403, 0x6001));
    EXPECT_TRUE(isFtdiDmxInterface(0x0403, 0x6015));
    EXPECT_FALSE(isFtdiDmxInterface(0x0403, 0x6006)) << "an id libftdi does not list";
    EXPECT_FALSE(isFtdiDmxInterface(0x1234, 0x6001)) << "another vendor";
}
