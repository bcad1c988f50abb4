#pragma once

#include <QExplicitlySharedDataPointer>
#include <QImage>
#include <QSharedData>
#include <QString>
#include <array>
#include <cstdint>

namespace quill {

// One child of the icon: its place and size in twips (at the current scale) and whether it
// shows. The icon is drawn by the layout window from these; there are no child widgets,
// since a plan of a thousand fixtures would otherwise need seven thousand of them.
struct IconChild {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = true;
    bool isLabel = false;
    float FontSize = 0; // points; labels only
};

// The geometry of a child at scale 1. Every icon is created from the one design, so the
// records are the design's, kept once for all icons.
struct iconControlRecord {
    QString Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    float FontSize = 0;
};

class FixtureIcon;

// What of an icon a change alters: only its live part (the colour patch with the gobo and
// the intensity caption, what the mirror changes) or the whole of it.
enum class IconPart : uint8_t { Live, Whole };

// A picture file as the icons show it: its path and its pixels, read once and shared by every
// icon that shows it (the icons of one profile show one picture, and a chase gives many icons
// one gobo), so that an icon holds one pointer for both. It reads as its path.
class IconPicture {
public:
    IconPicture() = default;
    // The picture of the file at path, read once while the file stays as it was (a file
    // changed since is read again; icons showing the old pixels keep them). None when the
    // file is no picture.
    static IconPicture load(const QString &path);
    bool isNull() const { return !d_; }
    // The file's path as given to load; empty for none.
    const QString &path() const;
    // Null for none.
    const QImage &image() const;
    operator const QString &() const { return path(); }
    bool isEmpty() const { return path().isEmpty(); }

private:
    struct Data : QSharedData {
        QString path;
        QImage image;
    };
    QExplicitlySharedDataPointer<Data> d_;
};

// What an icon asks of the layout it stands on: one for all icons, so that an icon carries
// a pointer instead of callbacks of its own.
class IconHost {
public:
    virtual ~IconHost() = default;
    // Whether any icon on the layout is wing-highlighted.
    virtual bool anyFixturesHiglighted() const = 0;
    // Called for every change that alters what the icon draws, with the part it alters.
    virtual void iconChanged(const FixtureIcon &icon, IconPart part) = 0;
};

// The control that shows one patched fixture on the layout: frame, fixture picture, colour
// patch, gobo picture, intensity percentage and name. It takes no input (the layout finds
// the icon under the mouse by its rectangle) and keeps the selection flags of its fixture,
// so the selected fixtures are found by asking the icons. Colours are Windows colour
// values (&HBBGGRR). Every change that alters what is drawn calls requestPaint(), so an
// unchanged level costs no drawing.
//
// A layout holds one per patched fixture (thousands on a pixel show), so an icon keeps only
// its own state: the children's places follow from the one design and the icon's scale,
// and are worked out when asked for; pictures and their paths are shared, flags are bits,
// and the frame's colours, which take one of a few values, are kept as which one.
class FixtureIcon {
public:
    static constexpr int32_t kWidth = 1275; // twips, the template's size on the layout
    static constexpr int32_t kHeight = 960;
    static constexpr uint32_t kBlack = 0x000000;
    static constexpr uint32_t kWingHighlightColour = 0x80FFFF;
    static constexpr uint32_t kHighlightColour = 0x00FFFF;
    static constexpr uint32_t kSoloColour = 0x00C000;

    enum Child { Shape1, lblIntensity, imgFixtureIcon, lblFixtureName, lblColor, imgGobo, kChildCount };

    FixtureIcon();

    // ---- where the layout puts the icon (twips in the window) ----
    bool Visible : 1 = false;
    // Whether the fixture has a dimmer channel (the percentage is shown for those).
    bool hasDimmer : 1 = false;
    // The fixture is a pixel-matrix cell: drawn in the matrix picture, never as an icon.
    bool matrixForm : 1 = false;
    bool isMoving : 1 = false;
    bool soloMode : 1 = false;
    int32_t Top = 0;
    int32_t Left = 0;
    // The control's own size; it grows with the margin after a resize.
    int32_t Width = kWidth;
    int32_t Height = kHeight;
    // Read and written by other windows; never set by the control itself. Kept here, beside
    // the other 4-byte fields, so that the icon has no gaps.
    int32_t BackColor = 0;
    QString toolTip;
    // The picture file last loaded into the fixture picture, with its pixels; reads as its
    // path, empty for the built-in one.
    IconPicture picturePath;

    // ---- public fields other windows read and write ----
    QString myFixtureName;
    double x_size = 1.0;
    double y_size = 1.0;
    int32_t theWidth = 0;
    int32_t theHeigth = 0;

    // ---- the members of the control ----
    bool isWingHighLight() const { return wingHighlight_; }
    void isWingHighLight(bool on);
    // With the control wing on, only the wing-highlighted icon counts as selected while any
    // icon is wing-highlighted.
    bool isSelected() const;
    void isSelected(bool on);
    bool isNewSelected() const;
    void setIsAnyHighLight(bool any) { anyWingHighlight_ = any; }
    void setBackcolor(uint32_t colour);
    void setShutterState(bool open);
    void changeColor(uint32_t colour);
    uint32_t GetColor() const { return kPatchBackColour; }
    // Loads the gobo picture from path (shown only while the shutter is open); a missing
    // file clears and hides it. False when the file exists but is no picture.
    bool changeGobo(const QString &path);
    void changeDimmerValue(int32_t level);
    void setFixtureName(const QString &name);
    // False when the file exists but is no picture; a missing file keeps the picture.
    bool setFixtureIcon(const QString &path);
    // Factors of 0 or below (a window without height) change nothing.
    void changesize(double xFactor, double yFactor);
    void setSoloMode(bool state);
    void setHighlightMode(bool state);
    bool getHighLight() const { return highlightState_; }
    void placeInMatrixPixelMode();
    void ResizeControlsOnFixtureIcon(double xFactor, double yFactor);
    int32_t SetFontSizeNew(float size) const;
    int32_t SetFontSize() const;

    // ---- what the layout draws ----
    IconChild child(Child c) const;
    // Whether child c shows, without working out its place (child(c).Visible).
    bool shows(Child c) const { return childVisible(c); }
    uint32_t frameColour() const { return kFrameColours[frame_]; }
    uint32_t controlBackColour() const { return controlBackSolo_ ? kSoloColour : kBlack; }
    uint32_t nameBackColour() const { return nameBackColour_; }
    uint32_t fillColour() const { return fillColour_; }
    // The dimmer's percentage as shown ("0" before the first level).
    QString intensityCaption() const;
    // The percentage the caption shows; INT32_MIN before the first level.
    int32_t intensityPercent() const { return intensityPercent_; }
    const QImage &fixturePicture() const { return picturePath.image(); }
    const QImage &goboPicture() const { return gobo_.image(); }
    QString goboPath() const { return gobo_.path(); }
    // False once a missing gobo file cleared the picture; the built-in one shows until a
    // file is loaded.
    bool hasGoboPicture() const { return !goboCleared_; }
    bool shutterOpen() const { return shutterOpen_; }
    bool pixelMode() const { return pixelMode_; }
    // The design of the children at scale 1, in the order of the children.
    static const std::array<iconControlRecord, kChildCount> &records();

    // The layout the icon stands on: asked whether any icon is wing-highlighted (none is
    // without one) and told of every change that alters what is drawn.
    IconHost *host = nullptr;
    // How many drawing requests the icon has made (read by tests and the benchmark).
    uint32_t paintRequests = 0;

    // The screen's height over its width, for the margin a resize adds; 1080/1920 until
    // the layout window knows its screen.
    static double screenAspect;

private:
    static constexpr uint32_t kPatchBackColour = 0x404040;
    // The colours the frame takes, by the number frame_ keeps.
    enum Frame : uint8_t { FrameBlack, FrameWing, FrameHighlight, FrameSolo };
    static constexpr uint32_t kFrameColours[4]
        = {kBlack, kWingHighlightColour, kHighlightColour, kSoloColour};
    void setFrame(Frame f) { frame_ = f; }
    void requestPaint(IconPart part = IconPart::Whole);
    void refreshAnyWingHighlight();
    bool childVisible(Child c) const { return (hiddenChildren_ & (1u << c)) == 0; }
    void setChildVisible(Child c, bool on);

    // Bit c set: child c does not show.
    uint8_t hiddenChildren_ = 1u << imgGobo;
    bool selected_ : 1 = false;
    bool wingHighlight_ : 1 = false;
    bool anyWingHighlight_ : 1 = false;
    bool highlightState_ : 1 = false;
    bool shutterOpen_ : 1 = false;
    bool pixelMode_ : 1 = false;
    bool goboCleared_ : 1 = false;
    bool controlBackSolo_ : 1 = false;
    uint8_t frame_ = FrameBlack;
    // Both labels' font size in points: a resize to a scale whose size would be too small
    // to read keeps the one before.
    float labelFontSize_;
    uint32_t nameBackColour_ = 0x0080FF;
    uint32_t fillColour_ = 0xFFFFFF;
    int32_t intensityPercent_ = INT32_MIN; // of the caption; none before the first level
    IconPicture gobo_;
};

} // namespace quill
