/*
 * Records the operations sent to a visualiser scene as text, while the base class KeptScene holds
 * the resulting state. An override usually logs first and then passes its arguments on; where the
 * base's answer belongs in the line, the base is called first. Numbers and paths go through small
 * helpers that give them one form. The pick methods read the kept scene back, so a fixture or
 * object must be added before a pick can report where it stands.
 */
#pragma once

#include "core/DeskError.h"
#include "visualiser/model/KeptScene.h"

#include <QStringList>
#include <functional>

namespace quill::test {

// A scene that keeps what it is given (KeptScene) and logs every operation, one line
// each: its number, its name and its arguments, numbers with two decimals and paths with
// the program folder shown as "<program>". Tests can make the colour operation fail, as
// a renderer whose scene broke would, and pick fixtures and objects as a mouse would.
class RecordingVisualiser final : public KeptScene {
public:
    explicit RecordingVisualiser(QString programFolder = {})
        : programFolder_(std::move(programFolder))
    {
    }

    // Grows until the test empties it; the clear operation adds a line here and leaves the earlier
    // ones standing.
    QStringList log;
    // When off, no lines are added but the kept scene still changes, so a test can set up a scene
    // without filling the log.
    bool logging = true;
    // Called with each operation as it is logged: what else stands on the screen while the
    // scene is sent it.
    std::function<void(const QString &line)> onOperation;
    bool failColours = false;

    // The log from the first line that starts with prefix on (all of it when none does).
    QString logText() const { return log.join(QLatin1Char('\n')) + QLatin1Char('\n'); }
    void pickFixture(int16_t id)
    {
        // An id the scene does not hold still emits the signal, with a default placement in place
        // of the missing one; pickObject does the same.
        const Fixture *f = fixture(id);
        emit fixturePicked(f ? f->place : ScenePlacement {}, id);
    }
    void pickObject(int16_t id)
    {
        const auto it = objects().find(id);
        emit objectPicked(it == objects().end() ? ScenePlacement {} : it->second.look.place, id);
    }

    void clear() override
    {
        note(QStringLiteral("clear"));
        KeptScene::clear();
    }
    // Logged and not passed on to the base, as with finishFixture, so the log is the one trace of
    // the call here.
    void prepareCamera() override { note(QStringLiteral("3 prepareCamera")); }
    void addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
        int32_t tiltRange, int16_t typeCode) override
    {
        // The first arg fills %1, the group of four fills %2 to %5 together and the last three
        // take %6 to %8. Fixture 2 at 1.5, 3 and 0 starts as 4 addFixture 2 x=1.50 h=3.00 z=0.00.
        note(QStringLiteral("4 addFixture %1 x=%2 h=%3 z=%4 %5 pan=%6 tilt=%7 type=%8")
                 .arg(id)
                 .arg(n(x), n(height), n(z), name)
                 .arg(panRange)
                 .arg(tiltRange)
                 .arg(typeCode));
        KeptScene::addFixture(id, x, height, z, name, panRange, tiltRange, typeCode);
    }
    void setFixtureBodyScale(int16_t id, float sx, float sy, float sz) override
    {
        note(QStringLiteral("7 setFixtureBodyScale %1 %2 %3 %4").arg(id).arg(n(sx), n(sy), n(sz)));
        KeptScene::setFixtureBodyScale(id, sx, sy, sz);
    }
    void setPan(int16_t id, int32_t value) override
    {
        note(QStringLiteral("8 setPan "), id, value);
        KeptScene::setPan(id, value);
    }
    void setTilt(int16_t id, int32_t value) override
    {
        note(QStringLiteral("10 setTilt "), id, value);
        KeptScene::setTilt(id, value);
    }
    void setIntensity(int16_t id, int16_t level) override
    {
        note(QStringLiteral("12 setIntensity "), id, level);
        KeptScene::setIntensity(id, level);
    }
    void setShutter(int16_t id, int16_t level) override
    {
        note(QStringLiteral("16 setShutter "), id, level);
        KeptScene::setShutter(id, level);
    }
    void setBeamAngle(int16_t id, float degrees) override
    {
        note(QStringLiteral("18 setBeamAngle %1 %2").arg(id).arg(n(degrees)));
        KeptScene::setBeamAngle(id, degrees);
    }
    void finishFixture(int16_t id) override { note(QStringLiteral("20 finishFixture %1").arg(id)); }
    void setFixtureColour(int16_t id, int32_t packedColour) override
    {
        // Thrown before the note and the base call, so a failed colour leaves neither a line in
        // the log nor a new colour in the kept scene.
        if (failColours)
            throw DeskError(QStringLiteral("the scene lost its beams"));
        note(QStringLiteral("23 setFixtureColour "), id, packedColour);
        KeptScene::setFixtureColour(id, packedColour);
    }
    void setFixtureX(int16_t id, float v) override
    {
        note(QStringLiteral("31 setFixtureX %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureX(id, v);
    }
    void setFixtureHeight(int16_t id, float v) override
    {
        note(QStringLiteral("32 setFixtureHeight %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureHeight(id, v);
    }
    void setFixtureZ(int16_t id, float v) override
    {
        note(QStringLiteral("33 setFixtureZ %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureZ(id, v);
    }
    void setFixtureRotX(int16_t id, float v) override
    {
        note(QStringLiteral("34 setFixtureRotX %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureRotX(id, v);
    }
    void setFixtureRotY(int16_t id, float v) override
    {
        note(QStringLiteral("35 setFixtureRotY %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureRotY(id, v);
    }
    void setFixtureRotZ(int16_t id, float v) override
    {
        note(QStringLiteral("36 setFixtureRotZ %1 %2").arg(id).arg(n(v)));
        KeptScene::setFixtureRotZ(id, v);
    }
    void setCameraX(float v) override
    {
        note(QStringLiteral("37 setCameraX %1").arg(n(v)));
        KeptScene::setCameraX(v);
    }
    void setCameraY(float v) override
    {
        note(QStringLiteral("38 setCameraY %1").arg(n(v)));
        KeptScene::setCameraY(v);
    }
    void setCameraZ(float v) override
    {
        note(QStringLiteral("39 setCameraZ %1").arg(n(v)));
        KeptScene::setCameraZ(v);
    }
    void setRoomDepth(float v) override
    {
        note(QStringLiteral("40 setRoomDepth %1").arg(n(v)));
        KeptScene::setRoomDepth(v);
    }
    void setRoomWidth(float v) override
    {
        note(QStringLiteral("41 setRoomWidth %1").arg(n(v)));
        KeptScene::setRoomWidth(v);
    }
    void setRoomHeight(float v) override
    {
        note(QStringLiteral("42 setRoomHeight %1").arg(n(v)));
        KeptScene::setRoomHeight(v);
    }
    QString addObject(
        int16_t id, const SceneObjectLook &l, const QString &modelPath, const QString &name) override
    {
        // The base runs first because its answer ends the log line. An onOperation callback
        // therefore runs after the scene has handled the object, while for removeObject it runs
        // before the change.
        const QString answer = KeptScene::addObject(id, l, modelPath, name);
        // The markers run to two digits, which arg reads whole, so %10 is not taken for %1 and a
        // 0. Path, name and answer go in with the last call, so a percent sign in them is not read
        // as a marker.
        note(QStringLiteral(
            "46 addObject %1 at %2 %3 %4 rot %5 %6 %7 size %8 %9 %10 rgb %11 %12 %13 %14 \"%15\" -> %16")
                 .arg(id)
                 .arg(n(l.place.x), n(l.place.y), n(l.place.z), n(l.place.rotX), n(l.place.rotY),
                     n(l.place.rotZ), n(l.sizeX), n(l.sizeY))
                 .arg(n(l.sizeZ), n(l.red), n(l.green), n(l.blue), shown(modelPath), name, answer));
        return answer;
    }
    void removeObject(int16_t id) override
    {
        note(QStringLiteral("50 removeObject %1").arg(id));
        KeptScene::removeObject(id);
    }
    void moveObject(int16_t id, const ScenePlacement &p) override
    {
        note(QStringLiteral("51 moveObject %1 %2 %3 %4 %5 %6 %7")
                 .arg(id)
                 .arg(n(p.x), n(p.y), n(p.z), n(p.rotX), n(p.rotY), n(p.rotZ)));
        KeptScene::moveObject(id, p);
    }
    void setGoboRotation(int16_t id, float degrees) override
    {
        note(QStringLiteral("52 setGoboRotation %1 %2").arg(id).arg(n(degrees)));
        KeptScene::setGoboRotation(id, degrees);
    }
    int32_t registerTexture(const QString &path) override
    {
        // The number comes from the base, so it must be fetched before the line is written. This
        // line ties the path to its number; the setGobo and setSurfaceTexture lines show a number
        // alone.
        const int32_t number = KeptScene::registerTexture(path);
        note(QStringLiteral("53 registerTexture %1 -> %2").arg(shown(path)).arg(number));
        return number;
    }
    void setGobo(int16_t id, int32_t texture) override
    {
        note(QStringLiteral("54 setGobo "), id, texture);
        KeptScene::setGobo(id, texture);
    }
    void setBeamQuality(int16_t id, int16_t quality) override
    {
        note(QStringLiteral("55 setBeamQuality %1 %2").arg(id).arg(quality));
        KeptScene::setBeamQuality(id, quality);
    }
    void setSurfaceTexture(SceneSurface surface, int32_t texture) override
    {
        // The surface is logged as its enum value, so a new order of SceneSurface changes these
        // lines.
        note(QStringLiteral("56 setSurfaceTexture %1 %2").arg(static_cast<int>(surface)).arg(texture));
        KeptScene::setSurfaceTexture(surface, texture);
    }
    void setShadows(bool on) override
    {
        note(QStringLiteral("57 setShadows %1").arg(on ? 1 : 0));
        KeptScene::setShadows(on);
    }
    void refresh() override
    {
        note(QStringLiteral("refresh"));
        KeptScene::refresh();
    }

private:
    // Two decimals hide rounding noise: 0.004 and 0 both read 0.00, so a change that small cannot
    // be seen in the log.
    static QString n(float v) { return QString::number(static_cast<double>(v), 'f', 2); }
    QString shown(QString path) const
    {
        // An empty search text would match at every position and scatter the marker through the
        // path. With the folder /desk, the front of /desk/gobos/a.png becomes the marker and
        // /gobos/a.png stays.
        if (!programFolder_.isEmpty())
            path.replace(programFolder_, QStringLiteral("<program>"));
        return path;
    }
    void note(const QString &line)
    {
        if (logging)
            log.push_back(line);
        // Runs whether or not logging is on, after the line has gone into the log. The check is
        // needed because calling an unset std::function throws.
        if (onOperation)
            onOperation(line);
    }
    // The operations the live push sends most, without the cost of arg().
    void note(const QString &head, int16_t id, int32_t value)
    {
        // This form writes to the log and does nothing else: the head of setPan, id 3 and value
        // 128 give 8 setPan 3 128, the first space coming from the head itself.
        if (logging)
            log.push_back(head + QString::number(id) + QLatin1Char(' ') + QString::number(value));
    }
    QString programFolder_;
};

} // namespace quill::test
