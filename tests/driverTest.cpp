// The headless driver as a command-line tool: key scripts in, files out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct DriverRun {
    int status;
    std::string transcript, state, sound, text, errors;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DriverRun headless(const std::string& arguments, const std::string& data = ROZED_DATA_DIR) {
    const fs::path out = fs::temp_directory_path() / ("rozed-driver-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string command = std::string(ROZED_HEADLESS) + " --data '" + data + "' " + arguments + " --transcript " +
                                (out / "t").string() + " --state " + (out / "s.json").string() + " --sound " +
                                (out / "snd").string() + " --text " + (out / "txt").string() + " --screen " +
                                (out / "screen.png").string() + " 2> " + (out / "err").string();
    const int status = std::system(command.c_str());
    DriverRun r{WEXITSTATUS(status), slurp(out / "t"), slurp(out / "s.json"), slurp(out / "snd"), slurp(out / "txt"),
          slurp(out / "err")};
    fs::remove_all(out);
    return r;
}

const std::string scripts = std::string(ROZED_SOURCE_DIR) + "/tests/scripts/";

TEST(Driver, TheRegistrationPageComesBackToTheMenu) {
    const DriverRun r = headless("--type '{space} 5 {space}'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find("*** MENU ***"), std::string::npos) << r.text;
    EXPECT_NE(r.transcript.find("Registration Information"), std::string::npos);
    EXPECT_NE(r.sound.find("tone 39 1.0989\ntone 37 1.64835\n"), std::string::npos);
    EXPECT_NE(r.state.find("\"location\": 19,"), std::string::npos);
    EXPECT_NE(r.state.find("\"weaponSlots\": [\"1>Hands         \", \"                \""), std::string::npos);
}

TEST(Driver, AFightToAKill) {
    const DriverRun r = headless("--seed 7 --keys " + scripts + "fight-to-a-kill.keys");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.transcript.find("You are attacked."), std::string::npos);
    EXPECT_NE(r.transcript.find("Blood splatters your body as you make\nthe final blow, killing it.\nYou find"), std::string::npos);
    EXPECT_NE(r.sound.find("tone 261.63 0.4375\ntone 261.63 0.4375\ntone 440 0.875\n"), std::string::npos);
    EXPECT_NE(r.state.find("\"location\": 18,"), std::string::npos);
}

TEST(Driver, AFightToADeathAndARestart) {
    const DriverRun r = headless("--seed 7 --keys " + scripts + "fight-to-a-death.keys");
    EXPECT_EQ(r.status, 0) << r.errors;
    const auto died = r.transcript.find("You have died...");
    ASSERT_NE(died, std::string::npos);
    EXPECT_NE(r.transcript.find("[R]estart  [L]oad  [Q]uit", died), std::string::npos);
    EXPECT_NE(r.transcript.find("*** MENU ***", died), std::string::npos);
    EXPECT_NE(r.state.find("\"health\": 99,"), std::string::npos);
    EXPECT_NE(r.text.find("*** MENU ***"), std::string::npos);
}

TEST(Driver, AFailureBeforeTheTrapEndsTheRunWithItsMessage) {
    const fs::path data = fs::temp_directory_path() / ("rozed-driver-data-" + std::to_string(::getpid()));
    fs::copy(ROZED_DATA_DIR, data, fs::copy_options::recursive);
    fs::remove(data / "m1.dat");
    const DriverRun r = headless("--type '{space} 3 Hero {enter} {right}'", data.string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("m1.dat"), std::string::npos) << r.errors;
    fs::remove_all(data);
    const DriverRun bad = headless("--type '{nosuchkey}'");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.errors.find("{nosuchkey}"), std::string::npos);
}

}  // namespace

namespace {

TEST(Driver, FromASavedGameUpTheMountainThroughTheNetherRealmToTheWin) {
    const fs::path data = fs::temp_directory_path() / ("rozed-driver-win-" + std::to_string(::getpid()));
    fs::copy(ROZED_DATA_DIR, data, fs::copy_options::recursive);
    for (const char* f : {"game8.sav", "game8.obj"}) fs::copy_file(std::string(ROZED_SOURCE_DIR) + "/tests/fixtures/" + f, data / f);
    const DriverRun r = headless("--seed 1 --keys " + scripts + "win-from-a-saved-game.keys", data.string());
    fs::remove_all(data);
    EXPECT_EQ(r.status, 0) << r.errors;
    for (const char* step : {"You are at the Top of\nThe Mountain.", "--- THE GATE IS OPEN ---", "The Nether Realm.",
                             "Vaalgerold is DEAD.", "A new day arrives in Rozed Evoruzod", "Thy Adventure has ended..."})
        EXPECT_NE(r.transcript.find(step), std::string::npos) << step;
    EXPECT_NE(r.text.find("[R]estart  [L]oad  [Q]uit"), std::string::npos);
    EXPECT_NE(r.sound.find("tone 329.63 0.583333\n"), std::string::npos);
}

}  // namespace
