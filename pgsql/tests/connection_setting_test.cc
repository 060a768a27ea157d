// The settings file: found beside the data files in any letter case, read leniently as an
// ini file, and refused (in Turkish, never quoting the text) when it names no usable
// connection or holds a password. A server that cannot be reached is named by host, port
// and database only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pgsql/connection.h"
#include "pgsql/connection_setting.h"

namespace pgsql {
namespace {

// Each test hands ReadConnectionSetting a temporary folder of its own, named from the process id
// and the running test, so that runs side by side do not meet. Write puts the ini text there byte
// for byte, and the tests then tell three results apart: an error status, success with an empty
// optional, and success with the connection text. The last test needs no folder and calls
// Connection::Open directly, since its subject is the message of a failed connect.
class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pelvora-ini-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a run that died before TearDown could
    // still hold an ini file and spoil the test that expects none.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps \r\n and the byte order mark as given. The temporary stream closes at the
    // end of the statement, so the text is written out before the reader opens the file.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(SettingTest, NoFileMeansTheDataFiles) {
  const auto setting = ReadConnectionSetting(folder_);
  ASSERT_TRUE(setting.ok()) << setting.status().message();
  EXPECT_FALSE(setting->has_value());
}

TEST_F(SettingTest, ReadsTheConnectionInAnyLetterCaseAndForm) {
  // The same key under [Genel] holds a wrong value, so the section has to be matched as well as
  // the key. The right value contains "=" signs itself, so only the first one on the line parts
  // key from value.
  Write("PELVORA.INI",
        "\xEF\xBB\xBF; dükkânın sunucusu\n[Genel]\nBaglanti=yanlis\n\n"
        "[ veritabani ]\r\n  baglanti = \"host=sunucu port=5433 dbname=dukkan user=kasa\"\r\n");
  const auto setting = ReadConnectionSetting(folder_);
  ASSERT_TRUE(setting.ok()) << setting.status().message();
  EXPECT_EQ(**setting, "host=sunucu port=5433 dbname=dukkan user=kasa");
}

TEST_F(SettingTest, RefusesWhatNamesNoUsableConnection) {
  struct Case {
    const char* text;
    const char* said;    // in the message
    const char* secret;  // never in it
  };
  const Case cases[] = {
      {"[Veritabani]\n", "Baglanti anahtarı olmalı", ""},
      {"[Veritabani]\nBaglanti=\n", "Baglanti anahtarı olmalı", ""},
      {"Baglanti=host=a\n", "Baglanti anahtarı olmalı", ""},
      {"[Veritabani]\nBaglanti=host=a gizli123\n", "anlaşılamadı", "gizli123"},
      {"[Veritabani]\nBaglanti=postgresql://a/b?yok=1\n", "anlaşılamadı", ""},
      {"[Veritabani]\nBaglanti=host=a password=gizli123\n", "parola", "gizli123"},
      {"[Veritabani]\nBaglanti=postgresql://kasa:gizli123@a/dukkan\n", "parola", "gizli123"},
  };
  for (const Case& c : cases) {
    Write("Pelvora.ini", c.text);
    const auto setting = ReadConnectionSetting(folder_);
    ASSERT_FALSE(setting.ok()) << c.text;
    EXPECT_NE(setting.status().message().find("Pelvora.ini"), std::string::npos) << c.text;
    EXPECT_NE(setting.status().message().find(c.said), std::string::npos)
        << c.text << " → " << setting.status().message();
    // Searching for an empty text gives 0, not npos, so a case without a secret would fail this
    // check.
    if (*c.secret) {
      EXPECT_EQ(setting.status().message().find(c.secret), std::string::npos)
          << setting.status().message();
    }
  }
}

TEST_F(SettingTest, AnUnreadableFileIsSaid) {
  std::filesystem::create_directory(folder_ / "Pelvora.ini");  // a folder: cannot be read
  const auto setting = ReadConnectionSetting(folder_);
  ASSERT_FALSE(setting.ok());
  EXPECT_NE(setting.status().message().find("okunamıyor"), std::string::npos)
      << setting.status().message();
}

TEST(ConnectionTest, AnUnreachableServerIsNamedWithoutThePassword) {
  // libpq takes a host that starts with a slash as a socket directory, so the connect fails
  // without a name lookup or a network.
  const auto connection = Connection::Open(
      "host=/yok/pelvora-sunucu port=5999 dbname=dukkan user=kasa password=gizli123 "
      "connect_timeout=2");
  ASSERT_FALSE(connection.ok());
  const std::string& message = connection.status().message();
  EXPECT_EQ(connection.status().code(), jet::Code::kIoError);
  EXPECT_NE(message.find("Veritabanı sunucusuna ulaşılamıyor: /yok/pelvora-sunucu:5999/dukkan"),
            std::string::npos)
      << message;
  EXPECT_EQ(message.find("gizli123"), std::string::npos) << message;
}

}  // namespace
}  // namespace pgsql
