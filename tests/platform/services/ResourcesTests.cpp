#include "platform/services/Resources.h"
#include "platform/services/TempDir.h"

#include <gtest/gtest.h>

TEST(Resources, ResolvesByPathWithoutExtensionInKindOrder) {
    TempDir dir;
    dir.write("Game/multilanguage-text.xml", "<languages/>");
    dir.write("Game/multilanguage-strings.json", "{}");
    dir.write("Game/MultilangSounds/ENG/1.ogg", "OggS");
    dir.write("Game/MultilangSounds/ENG/1.wav", "RIFF");
    dir.write("art/icon.png", "\x89PNG");
    dir.write("both.txt", "text");
    dir.write("both.png", "image");
    Resources res(dir.path());

    EXPECT_EQ(res.readText("Game/multilanguage-text"), "<languages/>");
    EXPECT_TRUE(res.exists("Game/multilanguage-strings", Resources::Kind::Text));
    EXPECT_FALSE(res.exists("Model/multilanguage-strings"));
    // Both 1.ogg and 1.wav exist, so this fixes the order: wav is tried first.
    EXPECT_EQ(res.resolve("Game/MultilangSounds/ENG/1", Resources::Kind::Audio),
              dir / "Game/MultilangSounds/ENG/1.wav");
    EXPECT_FALSE(res.exists("art/icon", Resources::Kind::Audio));
    EXPECT_EQ(res.readBytes("art/icon", Resources::Kind::Image)->size(), 4u);
    EXPECT_EQ(res.resolve("both", Resources::Kind::Image), dir / "both.png");
    EXPECT_EQ(res.readText("both"), "text");
    // A full file name is not a resource path.
    EXPECT_FALSE(res.exists("Game/multilanguage-text.xml"));
}

TEST(Resources, PathsOutsideTheFolderAreNeverFound) {
    TempDir dir;
    dir.write("assets/a.txt", "inside");
    dir.write("secret.txt", "outside");
    Resources res(dir / "assets");
    EXPECT_TRUE(res.exists("a"));
    // secret.txt does exist one level up, so a false here comes from the boundary and not from a
    // missing file.
    EXPECT_FALSE(res.exists("../secret"));
    // Joining an absolute path to the root would discard the root, so this form needs its own
    // check.
    EXPECT_FALSE(res.exists((dir / "secret").string()));
    EXPECT_FALSE(res.exists(""));
}
