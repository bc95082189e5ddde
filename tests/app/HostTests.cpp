/*
 * Drives the two screen hosts, Game and GameModel, and checks which screen they open, leave or
 * refuse to select. Recording screens write their Init and Exit calls to one shared journal, which
 * the fixture empties before a test, so the order of calls can be compared as a list. makeHost
 * builds the music player and a host with numbered screens, and the first step then opens screen
 * 0. The last test works on the real play scene with touch input instead.
 */
#include "support/GameTest.h"
#include "support/Tones.h"

#include "app/Game.h"
#include "app/GameModel.h"
#include "audio/MusicManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> journal;

class Recording : public MinigameBaseController {
public:
    explicit Recording(std::string id = "") : id_(std::move(id)) {}
    void Init() override {
        object().setActive(true);
        std::string music;
        // The clip's name is read during Init, so an entry tells which track was already set when
        // the screen started. Without a player or a clip the entry is just the id.
        if (auto* m = Model::MusicManager::instance.get(); m && m->sound && m->sound->clip()) {
            music = " music=" + m->sound->clip()->name();
        }
        journal.push_back("Init " + id_ + music);
    }
    void Restart() override {}
    void Exit() override {
        journal.push_back("Exit " + id_);
        object().setActive(false);
    }

private:
    std::string id_;
};

class HostTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        journal.clear();
    }

    /// A host with `count` screens and a music player with tracks "t0" and "t1".
    template <class Host>
    Host* makeHost(int count) {
        Object* musicObject = Object::create("[Music]");
        // The player stays inactive until its source, clip and tracks are in place. The clip
        // "default" differs from both tracks, so "music=t0" in the journal proves that the host
        // changed it.
        musicObject->setActive(false);
        musicObject->addComponent<AudioSource>()->setClip(makeTone("default", 1.f));
        music = musicObject->addComponent<Model::MusicManager>();
        music->tracks = {makeTone("t0", 1.f), makeTone("t1", 1.f)};
        musicObject->setActive(true);

        Object* host = Object::create("Host");
        host->setActive(false);
        for (int i = 0; i < count; ++i) {
            Object* screen = Object::create("Screen" + std::to_string(i), host);
            screen->addComponent<Recording>(std::to_string(i));
            // Screens start switched off and Recording::Init turns its own on, so activeSelf shows
            // which one was opened.
            screen->setActive(false);
        }
        Host* h = host->addComponent<Host>();
        host->setActive(true);
        return h;
    }
    Model::MusicManager* music = nullptr;
};
}  // namespace

TEST_F(HostTest, FirstFrameOpensTheOpeningWithTrackZero) {
    Game* game = makeHost<Game>(3);
    // The host is already active but opens its first screen only in step(), so the player must be
    // handed over before that.
    game->MusicC = music;
    step();
    EXPECT_EQ(currentScreen(), Screen::Opening);
    EXPECT_EQ(journal, (std::vector<std::string>{"Init 0 music=t0"}));
    EXPECT_TRUE(game->object().child(0)->activeSelf());
    EXPECT_FALSE(game->object().child(1)->activeSelf());
}

TEST_F(HostTest, HubToMinigameAndBackRunsExitMusicInitInOrder) {
    Game* game = makeHost<Game>(int(kScreenCount));
    game->MusicC = music;
    step();
    game->selectGame(Screen::Hub);
    game->selectGame(Screen::Instruments);  // the fifth child
    game->selectGame(Screen::Hub);
    // The opening brings t0 and the hub t1, while Instruments, child 4, leaves t1 in place. The
    // old screen's Exit comes before the new screen's Init.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Init 0 music=t0", "Exit 0", "Init 1 music=t1", "Exit 1",
                                        "Init 4 music=t1", "Exit 4", "Init 1 music=t1"}));
    EXPECT_TRUE(music->sound->isPlaying());
}

TEST_F(HostTest, SelectingTheActiveScreenOrNoScreenDoesNothing) {
    Game* game = makeHost<Game>(2);
    game->MusicC = music;
    step();
    journal.clear();
    game->selectGame(Screen::Opening);
    game->selectGame(Screen::Telescope);  // no such child
    game->selectGame(-1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(currentScreen(), Screen::Opening);
}

TEST_F(HostTest, GameModelGoesBackAndSelectsByName) {
    GameModel* model = makeHost<GameModel>(4);
    model->backGame();  // nothing selected yet
    step();
    EXPECT_EQ(GameModel::game, 0);
    model->backGame();  // no previous screen
    EXPECT_EQ(GameModel::game, 0);
    // With (game, lastGame), selecting 3 gives (3, 0), the first back (0, 3) and the second (3,
    // 0), so repeated backs swap two screens. Selecting Screen2 then gives (2, 3).
    model->selectGame(3);
    model->backGame();
    EXPECT_EQ(GameModel::game, 0);
    model->backGame();
    EXPECT_EQ(GameModel::game, 3);
    journal.clear();
    model->selectGame(std::string_view("NoSuchScreen"));
    EXPECT_TRUE(journal.empty());
    model->selectGame(std::string_view("Screen2"));
    EXPECT_EQ(GameModel::game, 2);
    EXPECT_EQ(GameModel::lastGame, 3);
}

TEST_F(HostTest, ACancelledTouchOnThePlayButtonUndoesItsLookAndTheNextTapOpensTheHub) {
    loadPlayScene();
    step();
    ASSERT_EQ(currentScreen(), Screen::Opening);
    Object* play = Object::find("Game")->findChild("Opening")->findChild("PlayButton");
    ASSERT_NE(play, nullptr);
    auto* look = play->getComponent<SpriteRenderer>();
    const Color normal = look->color();
    const Vec2 at = Vec2(play->transform().position());

    touchDown(at);
    step();
    EXPECT_NE(look->color(), normal);
    touchMove(at + Vec2(0.05f, 0));
    step();
    touchCancel();
    step();
    // Colour and screen are checked before the tap, so the hub can only come from the tap itself.
    EXPECT_EQ(look->color(), normal);
    EXPECT_EQ(currentScreen(), Screen::Opening);  // a cancel is no click
    tap(at);
    EXPECT_EQ(currentScreen(), Screen::Hub);
}
