/*
 * Fills a DeskState with a small, fixed lighting rig that the visualiser tests can check against
 * known numbers. build writes four profiles first, then patches eight fixtures onto them by slot
 * number, and last sets the room, the wall images and one object. The channel constants tie the
 * steps together: the same start channels feed the patch and the tables of pan, tilt, dimmer and
 * shutter channels. Besides the state passed in, build writes a model file below the program
 * folder, so that folder must be set up first.
 */
#pragma once

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "platform/model/ProgramFolder.h"
#include "support/ThreeDsBytes.h"

#include <QDir>
#include <QFile>

namespace quill::test {

// A small rig for the scene: two moving heads (1, 2) with colour and gobo wheels, a Par 64
// mixing its colour (3), a 2 x 2 pixel matrix (4 to 7), a Mini Mac whose gobo wheel uses
// the heads' first image again (8), and one object. Channels are laid out one fixture
// after another.
struct VisualiserRig {
    // Must equal the length of headNames in build. Every later start channel builds on it, so
    // another head channel also means moving kPar, kMatrix and kMiniMac.
    static constexpr int kHeadChannels = 7; // pan tilt dimmer shutter color gobo gobo rotation
    static int head(int f) { return 1 + (f - 1) * kHeadChannels; } // first channel of head 1, 2
    // Two heads of 7 take channels 1 to 14, so this is 15. Its four channels put the matrix at 19,
    // and 4 x 3 cell channels put the Mini Mac at 31.
    static constexpr int kPar = 15; // red green blue dimmer
    static constexpr int kMatrix = 19; // four cells of red green blue
    static constexpr int kMiniMac = 31; // pan tilt gobo

    static void build(DeskState &d)
    {
        tables::redimForMoreUniverses(d, 512);
        d.setProfileSlotCount(4);
        d.profileCount = 4;
        ClsFixture &yoke = d.profile(1);
        yoke.setFixtureType(QStringLiteral("Moving Yoke"));
        yoke.setPanRange(540);
        yoke.setTiltRange(270);
        yoke.setBeamAngle(0);
        const QStringList headNames {"pan", "tilt", "dimmer", "shutter", "color", "gobo", "gobo rotation"};
        yoke.ChannelsUsed = int16_t(headNames.size());
        for (int c = 1; c <= headNames.size(); ++c)
            yoke.setChannel_prop(c, headNames[c - 1]);
        // Colour names are decimal numbers with red in the lowest byte: 255 is full red and 65280
        // = 255 * 256 is full green.
        range(yoke, 5, 1, "255", 0, 9); // red
        range(yoke, 5, 2, "65280", 20, 29); // green; 10..19 is a gap
        range(yoke, 5, 3, "not a colour", 30, 39);
        range(yoke, 6, 1, "gobo1.bmp", 0, 49);
        range(yoke, 6, 2, "gobo2.ICO", 50, 99);
        range(yoke, 6, 3, "gobo3.png", 100, 149); // no image: never registered

        ClsFixture &par = d.profile(2);
        par.setFixtureType(QStringLiteral("Par 64"));
        par.setBeamAngle(30);
        const QStringList parNames {"red", "green", "blue", "dimmer"};
        par.ChannelsUsed = int16_t(parNames.size());
        for (int c = 1; c <= parNames.size(); ++c)
            par.setChannel_prop(c, parNames[c - 1]);

        ClsFixture &pixel = d.profile(3);
        pixel.setFixtureType(QStringLiteral("LED"));
        pixel.ChannelsUsed = 3;
        pixel.setChannel_prop(1, QStringLiteral("red"));
        pixel.setChannel_prop(2, QStringLiteral("green"));
        pixel.setChannel_prop(3, QStringLiteral("blue"));

        ClsFixture &mac = d.profile(4);
        mac.setFixtureType(QStringLiteral("Mini Mac"));
        mac.setPanRange(360);
        mac.setTiltRange(180);
        mac.setBeamAngle(12);
        mac.ChannelsUsed = 3;
        mac.setChannel_prop(1, QStringLiteral("pan"));
        mac.setChannel_prop(2, QStringLiteral("tilt"));
        mac.setChannel_prop(3, QStringLiteral("gobo"));
        range(mac, 3, 1, "gobo1.bmp", 0, 255);

        d.fixtureCount = 8;
        // Head 2 starts at 1 + 7 = 8, so its pan is 8, tilt 9, dimmer 10, shutter 11 and gobo
        // rotation 14.
        for (int f = 1; f <= 2; ++f) {
            place(d, f, 1, head(f), 9000 + 1400 * f, 2400, 1200, 4500, 0, 0);
            d.fixturePanChannel[f] = int16_t(head(f));
            d.fixtureTiltChannel[f] = int16_t(head(f) + 1);
            d.fixtureDimmerChannel[f] = int16_t(head(f) + 2);
            d.fixtureShutterChannel[f] = head(f) + 3;
            d.fixtureGoboRotChannel[f] = head(f) + 6;
        }
        place(d, 3, 2, kPar, 14400, 3200, 600, 0, 9000, 0);
        d.fixtureDimmerChannel[3] = int16_t(kPar + 3);
        d.colorMixChannel[3] = true;
        // Covers 15 to 17, the three colours, and stops before the dimmer on 18.
        for (int c = kPar; c < kPar + 3; ++c)
            d.channelColorText[c] = QStringLiteral("255"); // white, as the load leaves it
        // Fixtures 4 to 7 start at 19, 22, 25 and 28, three channels apart.
        for (int cell = 0; cell < 4; ++cell) {
            place(d, 4 + cell, 3, kMatrix + 3 * cell, 100 * cell, 100, 0, 0, 0, 0);
            d.fixtureMatrixFlag[4 + cell] = QStringLiteral("YesMatrix");
            d.colorMixChannel[4 + cell] = true;
        }
        place(d, 8, 4, kMiniMac, 20000, 5000, 800, -2000, 0, 1250);
        d.fixturePanChannel[8] = int16_t(kMiniMac);
        d.fixtureTiltChannel[8] = int16_t(kMiniMac + 1);

        d.sceneRoomSize = {16, 9, 24};
        clsWallTextures &w = d.wallImages();
        w.ceiling = QStringLiteral("C:\\Textures\\Stars.BMP");
        w.rightWall = QStringLiteral("/srv/textures/brick.bmp");
        w.floor = QStringLiteral("/srv/textures/wood.jpg"); // not a bitmap: the generic one

        QDir(programFolder()).mkpath(QStringLiteral("3dObjects"));
        // The file is flushed and closed when model goes out of scope, so read it only after build
        // has returned.
        QFile model(programFolder() + QStringLiteral("/3dObjects/truss.3ds"));
        model.open(QIODevice::WriteOnly);
        model.write(threeDsPyramid());
        clsThreeDObject truss;
        // Relative to the program folder and written with backslashes, it names the file created
        // above.
        truss.fileNamePath = QStringLiteral("\\3dObjects\\truss.3ds");
        truss.objectAlias = truss.fileNamePath;
        truss.x = 1.5f;
        truss.Y = 6;
        truss.z = -2;
        truss.yRotation = 90;
        // Scales are percentages, here half, full and double size. They differ per axis, so
        // swapped axes show up.
        truss.ScaleX = 50;
        truss.ScaleY = 100;
        truss.Scalez = 200;
        truss.ObjectColor = 0x336699; // red 0x99, green 0x66, blue 0x33
        // Replaces the whole list with a copy, so set every field of truss before this line.
        d.objectList = {truss};
    }

    // Ranges are stored one column further on than the channel number: channel 5 goes to column 6,
    // while setChannel_prop takes the plain number.
    static void range(ClsFixture &p, int channel, int r, const char *name, int16_t from, int16_t too)
    {
        p.setProperties(r, channel + 1, QString::fromLatin1(name));
        p.setFrom(r, channel + 1, from);
        p.setToo(r, channel + 1, too);
    }

    // Height and rotations are in hundredths: 1200 is 12 units, 4500 is 45 degrees. Channel roles
    // such as pan or dimmer are not set here, so the caller must fill those tables.
    static void place(
        DeskState &d, int f, int slot, int start, int left, int top, int height, int rotX, int rotY, int rotZ)
    {
        d.fixtureProfileSlot[f] = int16_t(slot);
        d.fixtureStartChannel[f] = int16_t(start);
        d.fixtureIconLeft[f] = left;
        d.fixtureIconTop[f] = top;
        d.fixtureSceneHeight[f] = height;
        d.fixtureSceneRotX[f] = rotX;
        d.fixtureSceneRotY[f] = rotY;
        d.fixtureSceneRotZ[f] = rotZ;
    }
};

} // namespace quill::test
