#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// One desk button while the desk holds it in a collection: a playing button
// (shortcutCollection, keyed by its name), a member of a multi button or a step of an
// auto-pilot list. A plain holder: the desk's logic reads and writes it field by field,
// and the multi and auto-pilot files store the same fields, which is why some of them
// (time, beat, the two flags, releaseActive) only matter for list entries.
class clsSequence {
public:
    const QString &myMulti() const { return myMulti_; }
    void setMyMulti(const QString &v) { myMulti_ = v; }
    int32_t myPlayback() const { return myPlayback_; }
    void setMyPlayback(int32_t v) { myPlayback_ = v; }
    // Decimal text of the button group holding the button: "0" when a press found none,
    // empty when a page load found none.
    const QString &myButtonGroup() const { return myButtonGroup_; }
    void setMyButtonGroup(const QString &v) { myButtonGroup_ = v; }
    bool releaseActive() const { return releaseActive_; }
    void setReleaseActive(bool v) { releaseActive_ = v; }
    bool isRunning() const { return isRunning_; }
    void setIsRunning(bool v) { isRunning_ = v; }
    bool timeBool() const { return timeBool_; }
    void setTimeBool(bool v) { timeBool_ = v; }
    bool beatBool() const { return beatBool_; }
    void setBeatBool(bool v) { beatBool_ = v; }
    float theBeat() const { return theBeat_; }
    void setTheBeat(float v) { theBeat_ = v; }
    // Minutes.
    float theTime() const { return theTime_; }
    void setTheTime(float v) { theTime_ = v; }
    // 99 marks a hidden member sequence kept in the show folder.
    int32_t mySequenceType() const { return mySequenceType_; }
    void setMySequenceType(int32_t v) { mySequenceType_ = v; }
    // A playing button's control index on its page; a list entry's place in its list (1 up).
    int32_t myIndex() const { return myIndex_; }
    void setMyIndex(int32_t v) { myIndex_ = v; }
    const QString &myPage() const { return myPage_; }
    void setMyPage(const QString &v) { myPage_ = v; }
    // Twips, where the button stood when it was pressed.
    float currentY() const { return currentY_; }
    void setCurrentY(float v) { currentY_ = v; }
    float currentX() const { return currentX_; }
    void setCurrentX(float v) { currentX_ = v; }
    const QString &theName() const { return theName_; }
    void setTheName(const QString &v) { theName_ = v; }
    const QString &tag() const { return tag_; }
    void setTag(const QString &v) { tag_ = v; }

private:
    QString tag_;
    QString theName_;
    float currentX_ = 0;
    float currentY_ = 0;
    QString myPage_;
    int32_t myIndex_ = 0;
    int32_t mySequenceType_ = 0;
    float theTime_ = 0;
    float theBeat_ = 0;
    bool beatBool_ = false;
    bool timeBool_ = false;
    bool isRunning_ = false;
    bool releaseActive_ = false;
    QString myButtonGroup_;
    int32_t myPlayback_ = 0;
    QString myMulti_;
};

} // namespace quill
