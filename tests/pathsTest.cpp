// SPDX-License-Identifier: MIT
// Where the desktop program looks for its data and keeps the player's
// files, and the move of the saved games an older build kept elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "paths.h"

namespace rozed {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one scope and puts them back after it.
class Environment {
public:
    void set(const char* name, std::optional<std::string> value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Paths, TheUsersDirectoriesFollowTheXdgVariables) {
    struct Case {
        std::optional<std::string> home, xdgData, xdgConfig;
        fs::path data, saves, config;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"/home/player", "/xdg/data", "/xdg/config", "/xdg/data/rozed-evoruzod", "/xdg/data/rozed-evoruzod/saves",
         "/xdg/config/rozed-evoruzod"},
        // A relative XDG path counts for nothing.
        {"/home/player", "relative/data", "relative/config", "/home/player/.local/share/rozed-evoruzod",
         "/home/player/.local/share/rozed-evoruzod/saves", "/home/player/.config/rozed-evoruzod"},
        {"/home/player", none, none, "/home/player/.local/share/rozed-evoruzod",
         "/home/player/.local/share/rozed-evoruzod/saves", "/home/player/.config/rozed-evoruzod"},
        {"/home/player", "", "", "/home/player/.local/share/rozed-evoruzod",
         "/home/player/.local/share/rozed-evoruzod/saves", "/home/player/.config/rozed-evoruzod"},
        // No home and no XDG: nowhere, and the program asks for --saves.
        {none, none, none, "", "", ""},
        {"relative/home", none, none, "", "", ""},
        {none, "/xdg/data", none, "/xdg/data/rozed-evoruzod", "/xdg/data/rozed-evoruzod/saves", ""},
    };
    for (const Case& c : cases) {
        Environment env;
        env.set("HOME", c.home);
        env.set("XDG_DATA_HOME", c.xdgData);
        env.set("XDG_CONFIG_HOME", c.xdgConfig);
        const std::string which = "HOME=" + c.home.value_or("(unset)") +
                                  " XDG_DATA_HOME=" + c.xdgData.value_or("(unset)") +
                                  " XDG_CONFIG_HOME=" + c.xdgConfig.value_or("(unset)");
        EXPECT_EQ(userDataDirectory(), c.data) << which;
        EXPECT_EQ(userSavesDirectory(), c.saves) << which;
        EXPECT_EQ(userConfigDirectory(), c.config) << which;
        // The saves never coincide with the data directory, where an install
        // into ~/.local puts the game's own files.
        if (!c.saves.empty()) {
            EXPECT_NE(userSavesDirectory(), userDataDirectory()) << which;
        }
    }
}

TEST(Paths, DataIsLookedForBesideTheProgramOnlyInABuildTree) {
    struct Case {
        fs::path program;
        bool buildTree;
        std::string_view installed;
        std::vector<fs::path> candidates;
    };
    const Case cases[] = {
        {"/work/game/build", true, "../share/games/rozed-evoruzod", {"/work/game/build/data"}},
        // Installed in the games layout: never /usr/games/data.
        {"/usr/games",
         false,
         "../share/games/rozed-evoruzod",
         {"/usr/share/games/rozed-evoruzod", "/usr/share/rozed-evoruzod"}},
        {"/home/p/.local/bin",
         false,
         "../share/rozed-evoruzod",
         {"/home/p/.local/share/rozed-evoruzod", "/home/p/.local/share/games/rozed-evoruzod"}},
        // A data directory of the packager's choosing comes first.
        {"/opt/game/bin",
         false,
         "../lib/rozed/data",
         {"/opt/game/lib/rozed/data", "/opt/game/share/games/rozed-evoruzod", "/opt/game/share/rozed-evoruzod"}},
        {"/opt/game/bin",
         false,
         "../share/rozed-evoruzod",
         {"/opt/game/share/rozed-evoruzod", "/opt/game/share/games/rozed-evoruzod"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataDirectoryCandidates(c.program, c.buildTree, c.installed), c.candidates)
            << c.program << (c.buildTree ? " (build tree)" : " (installed)") << " with " << c.installed;
}

fs::path scratchDirectory(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("rozed-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(Paths, ABuildTreeIsKnownByCMakesCacheBesideTheProgram) {
    const fs::path dir = scratchDirectory("tree");
    EXPECT_FALSE(runsFromBuildTree(dir));
    fs::create_directory(dir / "CMakeCache.txt");  // not a file
    EXPECT_FALSE(runsFromBuildTree(dir));
    fs::remove(dir / "CMakeCache.txt");
    write(dir / "CMakeCache.txt", "# the cache\n");
    EXPECT_TRUE(runsFromBuildTree(dir));
    fs::remove_all(dir);
}

// The user's data directory as an older build left it, an install into
// ~/.local sharing it: the game's data, two saved games (one cut short with
// its record and temporary), a screenshot and the lock.
TEST(Paths, AnOlderBuildsSavesMoveIntoTheirOwnDirectoryOnceLosingNothing) {
    const fs::path old = scratchDirectory("old-saves");
    const fs::path saves = old / "saves";
    const std::vector<std::string> players = {
        "game1.sav",    "game1.obj",          "game2.sav",        "game2.obj",
        "game2.commit", "game2.sav.a1b2.tmp", "game2.obj.77.new", "rozed-20261218-120000.png"};
    const std::vector<std::string> gamesOwn = {"data1",      "title.dat", "instruct.txt",
                                               "saves.lock", "gamer.txt", "rozed.png"};
    for (const std::string& name : players) write(old / name, "player's " + name);
    for (const std::string& name : gamesOwn) write(old / name, "game's " + name);
    fs::create_symlink(old / "data1", old / "game9.sav");  // a link is no saved game of this place
    ASSERT_EQ(makePrivateDirectory(saves), "");
    // The new directory already has a game 1 of its own (a newer save): it
    // stays, and the old one stays where it was.
    write(saves / "game1.sav", "newer game1.sav");

    const SavesMove first = moveOldSaves(old, saves);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.moved, static_cast<int>(players.size()) - 1);
    ASSERT_EQ(first.leftBehind.size(), 1u);
    EXPECT_NE(first.leftBehind[0].find((old / "game1.sav").string()), std::string::npos) << first.leftBehind[0];
    EXPECT_EQ(read(saves / "game1.sav"), "newer game1.sav");
    EXPECT_EQ(read(old / "game1.sav"), "player's game1.sav");
    for (const std::string& name : players) {
        if (name == "game1.sav") continue;
        EXPECT_EQ(read(saves / name), "player's " + name) << name;
        EXPECT_FALSE(fs::exists(old / name)) << name;
    }
    for (const std::string& name : gamesOwn) {
        EXPECT_EQ(read(old / name), "game's " + name) << name;
        EXPECT_FALSE(fs::exists(saves / name)) << name;
    }
    EXPECT_TRUE(fs::is_symlink(old / "game9.sav"));
    struct stat st {};
    ASSERT_EQ(::stat(saves.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Once moved, nothing moves again.
    const SavesMove again = moveOldSaves(old, saves);
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(again.leftBehind.size(), 1u);
    // A player who never played an older build has nothing to move.
    const SavesMove none = moveOldSaves(old / "never", saves);
    EXPECT_EQ(none.moved, 0);
    EXPECT_EQ(none.error, "");
    EXPECT_TRUE(none.leftBehind.empty());
    fs::remove_all(old);
}

}  // namespace
}  // namespace rozed
