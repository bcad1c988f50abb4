#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What the web remote publishes of the desk: its pages, the buttons of each with caption,
// kind and on state, and a title; and the data reply the browser page reads, a script
// object (bare property names, texts in double quotes), for example
//
//   {  bSuccess: true, aPages: [
//   {sID: "1", sName: "Page 1"}
//   ], aButtons: [
//   {sPageID: "1", sButtonID: "1", sCaption: "Wash", bIsOn: false, bIsLocked: false, nButtonType: 0}
//   ], sPageTitle: "Show" }
//
// Each page and button keeps its encoding until one of its properties changes, so the
// reply that every request rebuilds is joined from cached pieces.
namespace quill::webremote {

// The text as a double-quoted script string. Besides the quote, backslashes, control
// characters, '<', '>', the single quote and everything outside ASCII are written as
// escapes, so a caption can neither end the string nor a <script> block of the page, and
// the reply is the same bytes in any 8-bit code page and in UTF-8.
QString quoteJS(const QString &text);
// The same escapes without the quotes around, for texts inside a single-quoted string.
QString escapeJS(const QString &text);

class clsButtonInfo {
public:
    const QString &Caption() const { return caption_; }
    void setCaption(const QString &value);
    bool IsOn() const { return isOn_; }
    void setIsOn(bool value);
    bool IsLocked() const { return isLocked_; }
    void setIsLocked(bool value);
    // 0 a sequence (.QSQ), 1 a multi (.MUL), 2 an auto-pilot (.QTO), 3 a timeline (.QSC).
    int32_t ButtonType() const { return buttonType_; }
    void setButtonType(int32_t value);

    const QString &EncodeJSON(const QString &pageId, const QString &buttonId) const;

private:
    QString caption_;
    bool isOn_ = false;
    bool isLocked_ = false;
    int32_t buttonType_ = 0;
    mutable QString cache_;
};

// A list of objects under text ids, in the order of addition; adding an id that exists
// removes the old object first, so the new one stands at the end.
template<class T> class OrderedById {
public:
    T &add(const QString &id)
    {
        remove(id);
        order_.push_back(id);
        return *(items_[id] = std::make_unique<T>());
    }
    void remove(const QString &id)
    {
        if (items_.erase(id))
            order_.removeAll(id);
    }
    T *find(const QString &id) const
    {
        const auto it = items_.find(id);
        return it == items_.end() ? nullptr : it->second.get();
    }
    void clear()
    {
        items_.clear();
        order_.clear();
    }
    const QStringList &order() const { return order_; }

private:
    std::map<QString, std::unique_ptr<T>> items_;
    QStringList order_;
};

class clsPageInfo {
public:
    const QString &Name() const { return name_; }
    void setName(const QString &value);

    void ClearButtons() { buttons_.clear(); }
    clsButtonInfo &AddButton(const QString &buttonId) { return buttons_.add(buttonId); }
    void RemoveButton(const QString &buttonId) { buttons_.remove(buttonId); }
    clsButtonInfo *Buttons(const QString &buttonId) const { return buttons_.find(buttonId); }
    const QStringList &buttonIds() const { return buttons_.order(); }

    const QString &EncodeJSON(const QString &pageId) const;
    QString GetJSButtonArray(const QString &pageId) const;

private:
    QString name_;
    OrderedById<clsButtonInfo> buttons_;
    mutable QString cache_;
};

// The published page list with its title.
class PublishedPages {
public:
    void ClearPages() { pages_.clear(); }
    clsPageInfo &AddPage(const QString &pageId) { return pages_.add(pageId); }
    void RemovePage(const QString &pageId) { pages_.remove(pageId); }
    clsPageInfo *Pages(const QString &pageId) const { return pages_.find(pageId); }
    const QStringList &pageIds() const { return pages_.order(); }

    const QString &PageTitle() const { return title_; }
    void setPageTitle(const QString &value) { title_ = value; }

    QString encodeDataReply() const;

private:
    OrderedById<clsPageInfo> pages_;
    QString title_ = QStringLiteral("Quillmora");
};

} // namespace quill::webremote
