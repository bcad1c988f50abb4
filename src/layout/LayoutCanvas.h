#pragma once

#include "layout/FixtureIcon.h"
#include "layout/model/IconCoverage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QStaticText>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace quill {

namespace layout {
// Windows colours are &HBBGGRR.
QColor vbColour(uint32_t c);
// The pictures an icon shows until a file's picture is loaded.
const QImage &defaultFixturePicture();
const QImage &defaultGoboPicture();
// A child's rectangle in pixels from the icon's corner, and the icon's corner and its
// opaque rectangle in the window.
QRect childRect(const IconChild &c);
QPoint iconOrigin(const FixtureIcon &icon);
QRect iconWholeRect(const FixtureIcon &icon);
// The live part, in pixels from the icon's corner: the colour patch, the gobo and the
// intensity caption, without the name label (which lies over them).
QRegion iconLivePart(const FixtureIcon &icon);
} // namespace layout

// The picture of the layout the window shows: the background and every icon as last drawn,
// kept so that a repaint of the window copies pixels and draws nothing. What an icon shows
// is drawn from pieces made once: its still part (fill, frame, picture, name label) as one
// image shared by every icon that looks alike, the gobo at the patch's size, the captions
// and names laid out once. A change of the live level mirror redraws only the icon's live
// part; a part that later icons cover whole is never drawn. Changes wait in order of
// arrival and a pass draws them until its deadline, so a pass that cannot finish in time
// leaves the rest, in the same order, to the next one; meanwhile those icons show their
// last look.
class LayoutCanvas {
public:
    // Steady nanoseconds; tests set their own clock.
    using Clock = int64_t (*)();
    static int64_t steadyNow();
    static Clock clock;
    // Drawn by any pass, whatever its deadline: a pass that comes late still goes on.
    static constexpr int kLeastIconsAPass = 16;

    // The window's size and what lies behind the icons. Another size, pixel ratio or
    // background means a new picture.
    void setArea(QSize size, qreal pixelRatio, const QImage &background, QColor nameText);
    // Compares the icons' places and sizes with those drawn: any change (a drag, a view
    // shown, a scale) means a new picture, drawn whole at the next paint.
    void follow(const std::vector<FixtureIcon> &icons);
    void invalidate() { valid_ = false; }
    // The changes are left to the new picture the next paint draws.
    void leaveToNewPicture()
    {
        wholeDue_ = false;
        queue_.clear();
    }
    bool valid() const { return valid_; }

    // Icon number index changed; urgent changes (not the mirror's) are drawn by the next
    // paint, the mirror's by its passes.
    void changed(size_t index, IconPart part, bool urgent);
    bool waiting() const { return !queue_.empty() || wholeDue_; }
    size_t waitingCount() const { return queue_.size(); }

    // Draws waiting changes in order until the clock reaches deadline (at least
    // kLeastIconsAPass of them); urgentOnly leaves the mirror's. Returns the window's
    // rectangles drawn.
    std::vector<QRect> drawWaiting(const std::vector<FixtureIcon> &icons, int64_t deadline, bool urgentOnly);
    // The whole picture anew.
    void rebuild(const std::vector<FixtureIcon> &icons);
    const QImage &image() const { return image_; }

    // What the drawing did (read by tests and the benchmark).
    struct Counts {
        uint64_t rebuilds = 0;
        uint64_t iconsDrawn = 0; // whole or live part
        uint64_t hiddenSkipped = 0; // changes of parts other icons cover
    };
    const Counts &counts() const { return counts_; }
    const layout::IconCoverage &coverage() const { return coverage_; }
    // The text icon index's name label showed when last drawn: the name, or the name
    // shortened in its middle where the whole would not fit; empty before the first.
    QString nameDrawn(size_t index) const;

private:
    // Where an icon stood, as its own numbers (twips and scale): a pass compares these for
    // every icon, so no rounding to pixels is done to find that nothing moved.
    struct Place {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        float xSize = 1;
        float ySize = 1;
        bool shown = false;
        bool nameShown = false;
        bool operator==(const Place &) const = default;
    };
    struct Drawn {
        Place place;
        QRect whole; // in the window, pixels
        bool shown = false;
    };
    struct LookKey {
        uint32_t back = 0;
        uint32_t frame = 0;
        uint32_t nameBack = 0;
        qint64 picture = 0;
        int32_t width = 0;
        int32_t height = 0;
        float xSize = 1;
        float ySize = 1;
        uint8_t shown = 0; // frame, picture, name label
        bool operator==(const LookKey &) const = default;
    };
    friend size_t qHash(const LookKey &k, size_t seed);
    struct Caption {
        QStaticText text;
        QPointF at;
        bool clipped = false; // the text reaches past its label, which cuts it
    };
    struct GoboKey {
        qint64 picture = 0;
        QSize size;
        bool operator==(const GoboKey &) const = default;
    };
    friend size_t qHash(const GoboKey &k, size_t seed);
    // The colour patch with its gobo and caption as drawn, for a patch that holds all of
    // the live part: a chase gives many icons the same few looks.
    struct PatchKey {
        uint32_t fill = 0;
        qint64 gobo = 0; // none shown: 0
        QRect goboAt; // from the patch's corner
        QRect captionAt; // the caption's label from the patch's corner; empty: none shown
        int32_t percent = 0;
        float points = 0;
        QSize size;
        bool operator==(const PatchKey &) const = default;
    };
    friend size_t qHash(const PatchKey &k, size_t seed);
    const QImage &patchLook(const FixtureIcon &icon, const QRect &patchRect);
    void drawPatch(QPainter &p, const FixtureIcon &icon, const QRect &patchRect, const QPoint &origin);
    struct Name {
        QString source; // the icon's name the text was made from
        QStaticText text;
        QFont font;
        QPointF at;
        QRect label;
        bool clipped = false;
    };

    // iconLivePart of the icon, kept for the few looks (scale, size, children shown) the
    // icons of a layout share.
    const QRegion &livePart(const FixtureIcon &icon);
    struct LiveLook {
        double xSize = 0;
        double ySize = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t shown = 0; // patch, gobo, caption, name
        bool operator==(const LiveLook &) const = default;
    };
    struct LivePart {
        LiveLook look;
        QRegion part;
        bool made = false;
    };
    std::array<LivePart, 4> liveParts_ {};
    size_t nextLivePart_ = 0;
    static Place placeOf(const FixtureIcon &icon);
    static Drawn drawnOf(const FixtureIcon &icon);
    const QImage &still(const FixtureIcon &icon);
    const QImage &gobo(const QImage &picture, QSize size);
    const Caption &caption(const FixtureIcon &icon, const IconChild &label);
    const QFont &labelFont(float points);
    // The icon at its corner: the still part, the name and the live part, within clip
    // (window pixels; none: the icon's own rectangle).
    void drawIcon(QPainter &p, size_t index, const FixtureIcon &icon, const QRect *clip);
    // The live part within bounds, or within shape where that is given (window pixels);
    // stillDrawn: the still part beneath is drawn already.
    void drawLive(
        QPainter &p, const FixtureIcon &icon, const QRect &bounds, const QRegion *shape, bool stillDrawn);
    void drawName(QPainter &p, size_t index, const FixtureIcon &icon);
    // Draws rectangle r (window pixels) again from icon first on, as the icons lie there.
    void redrawFrom(QPainter &p, const std::vector<FixtureIcon> &icons, size_t first, const QRect &r);
    void computeCoverage(const std::vector<FixtureIcon> &icons);

    QImage image_;
    QImage background_;
    QSize size_;
    qreal pixelRatio_ = 1;
    QColor nameText_;
    bool valid_ = false;
    // Something changed while the picture is to be drawn anew anyway.
    bool wholeDue_ = false;
    std::vector<Drawn> drawn_;
    layout::IconCoverage coverage_;
    std::vector<layout::IconCoverage::Icon> coverageInput_;
    // In order of arrival; an icon waits once, its parts in its entry of waitingParts_.
    std::vector<uint32_t> queue_;
    enum : uint8_t { kLive = 1, kWhole = 2, kUrgent = 4 };
    std::vector<uint8_t> waitingParts_;
    QHash<LookKey, QImage> stills_;
    QHash<GoboKey, QImage> gobos_;
    QHash<PatchKey, QImage> patches_;
    QHash<quint64, Caption> captions_;
    QHash<int, QFont> fonts_;
    std::vector<Name> names_;
    Counts counts_;
};

} // namespace quill
