#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <csignal>

#include "SimulatedReadout.h"
#include "ValdReadProcess.h"
#include "core/Win1250.h"
#include "decode/LogImage.h"
#include "operations/SettingsApplication.h"
#include "support/SimulatorFixture.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"
#include "tools/sim/DeviceImage.h"

namespace {

const QDateTime FileTime(QDate(2023, 12, 3), QTime(14, 5));
const QString FileTimeOption = QStringLiteral("2023-12-03 14:05");

QStringList ReadArguments(uint16_t port, const QString& out, const QString& separator,
                          const QStringList& hosts) {
  // The archive is off: these tests pin the files in the folder and the requests of a readout.
  QStringList arguments = {
      QStringLiteral("--port"), QString::number(port), QStringLiteral("--out"),     out,
      QStringLiteral("--time"), FileTimeOption,        QStringLiteral("--archive"), QStringLiteral("off")};
  if (!separator.isEmpty()) arguments << QStringLiteral("--decimal-separator") << separator;
  return arguments + hosts;
}

struct SameBytesCase {
  const char* label;
  int deviceCode;
  char separator;
};

class ValdReadFile : public testing::TestWithParam<SameBytesCase> {};

TEST_P(ValdReadFile, SameBytesAsAReadoutInTheProgram) {
  const SameBytesCase& c = GetParam();
  const SimulatorConfig config = FixedSimulatorConfig(c.deviceCode, 400);
  TempFolder inProcess;
  const SimulatedReadout readout = ReadSimulatedDevice(config, c.separator, inProcess.Path(), FileTime);
  ASSERT_FALSE(readout.report.measurementFile.isEmpty());
  const QString name = QFileInfo(readout.report.measurementFile).fileName();

  TempFolder out;
  RunningSimulator device(config);
  const ProcessResult result = RunValdRead(ReadArguments(
      device.Port(), out.Path(), QString(QLatin1Char(c.separator)), {QStringLiteral("127.0.0.1")}));
  ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_EQ(result.out, QStringLiteral("127.0.0.1: %1\n").arg(out.File(name)));
  EXPECT_EQ(out.Read(name), inProcess.Read(name));
  // Standard error is a pipe here, not a terminal: no progress lines.
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Devices, ValdReadFile,
                         testing::Values(SameBytesCase{"AgateFieldType1", 2, ','},
                                         SameBytesCase{"Topaz", 43, '.'}, SameBytesCase{"Xenotime", 46, ','}),
                         [](const auto& info) { return std::string(info.param.label); });

// The golden files (golden/<DeviceCode>/) pin whole measurement files of a fixed simulated log. After a
// deliberate change of the file format or of the simulator's generated log, rewrite them for each code
// with "vald_sim --port 16262 --device CODE --records 200 --seed 7" running and
// "vald_read --port 16262 --out tests/files/golden/CODE --time '2023-12-03 14:05' --decimal-separator ,
// 127.0.0.1", then review the difference.
class ValdReadGolden : public testing::TestWithParam<int> {};

TEST_P(ValdReadGolden, WritesTheCheckedInFile) {
  RunningSimulator device(FixedSimulatorConfig(GetParam(), 200));
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
  const QStringList written = QDir(out.Path()).entryList(QDir::Files);
  ASSERT_EQ(written.size(), 1);
  QFile golden(QStringLiteral(VALD_GOLDEN_DIR "/%1/%2").arg(GetParam()).arg(written[0]));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << written[0].toStdString();
  EXPECT_EQ(out.Read(written[0]), golden.readAll()) << written[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Devices, ValdReadGolden, testing::Values(2, 21, 43, 46, 50, 55));

TEST(ValdRead, FileNameFollowsTheClockWithoutATimeOption) {
  RunningSimulator device(FixedSimulatorConfig(21, 50));
  TempFolder out;
  const ProcessResult result = RunValdRead({QStringLiteral("--port"), QString::number(device.Port()),
                                            QStringLiteral("--out"), out.Path(), QStringLiteral("--archive"),
                                            QStringLiteral("off"), QStringLiteral("127.0.0.1")});
  ASSERT_EQ(result.exitCode, 0);
  const QStringList written = QDir(out.Path()).entryList(QDir::Files);
  ASSERT_EQ(written.size(), 1);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d\\.\\d\\d VALD_AGATE\\.csv$"))
          .match(written[0])
          .hasMatch())
      << written[0].toStdString();
}

TEST(ValdRead, DecimalSeparatorDefaultsToTheSystems) {
  const SimulatorConfig config = FixedSimulatorConfig(21, 100);
  RunningSimulator device(config);
  for (const auto& [locale, separator] :
       {std::pair{QStringLiteral("hu_HU.UTF-8"), ','}, std::pair{QStringLiteral("C"), '.'}}) {
    TempFolder inProcess;
    const SimulatedReadout readout = ReadSimulatedDevice(config, separator, inProcess.Path(), FileTime);
    const QString name = QFileInfo(readout.report.measurementFile).fileName();
    TempFolder out;
    const ProcessResult result = RunValdRead(
        ReadArguments(device.Port(), out.Path(), QString(), {QStringLiteral("127.0.0.1")}), locale);
    ASSERT_EQ(result.exitCode, 0) << locale.toStdString();
    EXPECT_EQ(out.Read(name), inProcess.Read(name)) << locale.toStdString();
  }
}

TEST(ValdRead, UnknownDeviceWritesNothing) {
  RunningSimulator device(FixedSimulatorConfig(20, 50));
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, QStringLiteral("127.0.0.1: unknown device code 20\n"));
  EXPECT_TRUE(QDir(out.Path()).isEmpty());
}

struct IncompleteLogCase {
  const char* name;
  QHash<QByteArray, QList<ReplyFault>> faults;  // of blocks that answer; 29 to 31 stay silent
  const char* named;                            // what the line says of the blocks without a full reply
};

class IncompleteLog : public testing::TestWithParam<IncompleteLogCase> {};

TEST_P(IncompleteLog, LineNamesEachBlockWithWhatCame) {
  SimulatorConfig config = FixedSimulatorConfig(21, 200);
  config.silentFromBlock = 29;
  config.scriptedFaults = GetParam().faults;
  RunningSimulator device(config);
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 1);
  const QString file = out.File(QStringLiteral("23.12.03 14.05 VALD_AGATE.csv"));
  EXPECT_EQ(result.out, QStringLiteral("127.0.0.1: %1 (incomplete log: %2)\n").arg(file, GetParam().named))
      << result.out.toStdString();
  EXPECT_TRUE(QFile::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    ValdRead, IncompleteLog,
    testing::Values(IncompleteLogCase{"SilentBlocks", {}, "no reply for blocks 29-31"},
                    IncompleteLogCase{
                        "ShortAndOversizedReplies",
                        {{"ED03", {{ReplyFaultKind::Short, 40}, {ReplyFaultKind::Short, 40}}},
                         {"ED05", {{ReplyFaultKind::Oversized, 600}, {ReplyFaultKind::Oversized, 600}}},
                         {"ED06", {{ReplyFaultKind::Oversized, 513}, {ReplyFaultKind::Short, 7}}}},
                        "no reply for blocks 29-31; short reply for blocks 3 (40 bytes), 6 (7 bytes); "
                        "oversized reply for blocks 5 (600 bytes); 48 records lost"}),
    [](const auto& info) { return std::string(info.param.name); });

// A seed spoils the same requests the same way in every run: vald_read against a device in chaos mode
// writes what a readout in the program wrote against the same seed, and names the blocks it missed.
TEST(ValdRead, ChaosSeedReplaysTheSameReadout) {
  SimulatorConfig config = FixedSimulatorConfig(21, 200);
  config.chaosSeed = 44;
  TempFolder inProcess;
  const SimulatedReadout readout = ReadSimulatedDevice(config, ',', inProcess.Path(), FileTime);
  ASSERT_EQ(readout.report.blocksWithoutReply.size(), 3);

  RunningSimulator device(config);
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 1);
  const QString name = QStringLiteral("23.12.03 14.05 VALD_AGATE.csv");
  EXPECT_EQ(result.out,
            QStringLiteral("127.0.0.1: %1 (incomplete log: no reply for blocks 16; short reply for "
                           "blocks 4 (188 bytes); oversized reply for blocks 31 (1291 bytes))\n")
                .arg(out.File(name)));
  EXPECT_EQ(out.Read(name), inProcess.Read(name));
}

constexpr int FullRingBytes = 32 * 512;

// A full AGATE ring with no erased tail: its last record is cut by the end of the last block, and the
// views refuse its line.
SimulatorConfig FullRingWithoutErasedTail() {
  QByteArray log;
  for (int minute = 0; log.size() < FullRingBytes; ++minute)
    log += RecordImage('w', minute % 60, 10, 0x15, 0x05);
  log.truncate(FullRingBytes);
  SimulatorConfig config;
  config.image = DeviceImage::ForLog(21, 1, 0, log).ToBytes();
  return config;
}

// The file with the whole log is written all the same, then the error reported.
TEST(ValdRead, ViewErrorComesAfterTheFileIsWritten) {
  RunningSimulator device(FullRingWithoutErasedTail());
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 1);
  const QString file = out.File(QStringLiteral("23.12.03 14.05 VALD_AGATE.csv"));
  EXPECT_EQ(result.out, QStringLiteral("127.0.0.1: %1 (List index out of bounds (5))\n").arg(file));
  const QByteArray written = out.Read(QFileInfo(file).fileName());
  EXPECT_EQ(written.count("\r\n"), FullRingBytes / 10 + 1);
  EXPECT_TRUE(written.startsWith("2023;12;03;14;00;130,1;130,1;\r\n"));
  EXPECT_TRUE(written.endsWith("\r\n2023;12;03;\r\n"));
}

TEST(ValdRead, ViewErrorLineStillNamesTheBlocksWithoutAFullReply) {
  SimulatorConfig config = FullRingWithoutErasedTail();
  config.scriptedFaults.insert("ED05", {{ReplyFaultKind::Oversized, 600}, {ReplyFaultKind::Oversized, 600}});
  RunningSimulator device(config);
  TempFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out,
            QStringLiteral("127.0.0.1: %1 (incomplete log: oversized reply for blocks 5 (600 bytes); 52 "
                           "records lost; List index out of bounds (5))\n")
                .arg(out.File(QStringLiteral("23.12.03 14.05 VALD_AGATE.csv"))));
}

// Under a file-size limit the write fails with its reason instead of the signal ending vald_read, and
// the file of an earlier readout stays as it was.
TEST(ValdRead, FileSizeLimitIsReportedAndKeepsTheOldFile) {
  RunningSimulator device(FixedSimulatorConfig(21, 200));
  TempFolder out;
  const QString name = QStringLiteral("23.12.03 14.05 VALD_AGATE.csv");
  out.Write(name, "old\r\n");
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}),
      QStringLiteral("C.UTF-8"), QString(), [] {
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
      });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out,
            QStringLiteral("127.0.0.1: Cannot write file \"%1\". File too large\n").arg(out.File(name)));
  EXPECT_EQ(out.Read(name), QByteArray("old\r\n"));
  EXPECT_EQ(QDir(out.Path()).entryList(QDir::Files), QStringList{name});
}

TEST(ValdRead, ReadOnlyOutputFolderIsRefusedBeforeAnyReadout) {
  RunningSimulator device(FixedSimulatorConfig(21, 50));
  UnwritableFolder out;
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.err.startsWith(
      QStringLiteral("Bad output folder \"%1\": it is not writable. See vald_read --help.\n")
          .arg(out.Path())))
      << result.err.toStdString();
  EXPECT_TRUE(result.out.isEmpty());
  EXPECT_TRUE(device.Requests().isEmpty());
}

TEST(ValdRead, SeveralDevicesOneAfterAnother) {
  RunningSimulator device(FixedSimulatorConfig(43, 50));
  TempFolder out;
  const ProcessResult result =
      RunValdRead(ReadArguments(device.Port(), out.Path(), QStringLiteral(","),
                                {QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("nonexistent.invalid"), QStringLiteral("localhost")}));
  EXPECT_EQ(result.exitCode, 1);
  const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << result.out.toStdString();
  const QString name = QStringLiteral("23.12.03 14.05 VALD_TOPAZ.csv");
  EXPECT_EQ(lines[0], QStringLiteral("127.0.0.1: %1/127.0.0.1/%2").arg(out.Path(), name));
  EXPECT_TRUE(
      lines[1].startsWith(QStringLiteral("nonexistent.invalid: Cannot resolve host 'nonexistent.invalid'")))
      << lines[1].toStdString();
  EXPECT_EQ(lines[2], QStringLiteral("localhost: %1/localhost/%2").arg(out.Path(), name));
  EXPECT_FALSE(out.Exists(QStringLiteral("nonexistent.invalid")));
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

// Standard error on a pseudo terminal, as a person running vald_read has it: the test keeps the master
// side and reads what reached it once the program has ended.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  bool IsOpen() const { return !slave_.isEmpty(); }
  // Makes the terminal the standard error of the process it runs in (a child before its program starts).
  std::function<void()> AsStandardError() const {
    return [slave = slave_] {
      const int terminal = open(slave.constData(), O_RDWR | O_NOCTTY);
      if (terminal >= 0) dup2(terminal, STDERR_FILENO);
    };
  }
  QString Received() const {
    QByteArray text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(master_, buffer, sizeof buffer)) > 0) text.append(buffer, count);
    return QString::fromUtf8(text).remove(QLatin1Char('\r'));
  }

 private:
  int master_;
  QByteArray slave_;
};

struct ProgressCase {
  const char* label;
  bool terminal;
  bool quiet;
  bool progressShown;
};

class ValdReadProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(ValdReadProgress, OnATerminalUnlessQuiet) {
  const ProgressCase& c = GetParam();
  RunningSimulator device(FixedSimulatorConfig(43, 50));
  TempFolder out;
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.IsOpen());
  QStringList hosts = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
  if (c.quiet) hosts.prepend(QStringLiteral("--quiet"));
  const ProcessResult result = RunValdRead(
      ReadArguments(device.Port(), out.Path(), QStringLiteral(","), hosts), QStringLiteral("C.UTF-8"),
      QString(), c.terminal ? terminal.AsStandardError() : std::function<void()>());
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  const QString shown = terminal.Received();
  // Each device's progress, whole lines only, however the two readouts interleave.
  const int expected = c.progressShown ? 1 : 0;
  EXPECT_EQ(shown.count(QStringLiteral("127.0.0.1: block 32 of 32\n")), expected) << shown.toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("localhost: block 32 of 32\n")), expected) << shown.toStdString();
  EXPECT_EQ(shown.count(QLatin1Char('\n')), c.progressShown ? 64 : 0) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(StandardError, ValdReadProgress,
                         testing::Values(ProgressCase{"Pipe", false, false, false},
                                         ProgressCase{"Terminal", true, false, true},
                                         ProgressCase{"TerminalQuiet", true, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ValdRead, HelpGoesToStandardOutput) {
  const ProcessResult result = RunValdRead({QStringLiteral("--help")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.startsWith(QStringLiteral("Usage: vald_read ")));
  EXPECT_TRUE(result.out.contains(QStringLiteral("--time")));
  EXPECT_TRUE(result.err.isEmpty());
}

class ValdReadBadCommandLine : public testing::TestWithParam<std::vector<const char*>> {};

TEST_P(ValdReadBadCommandLine, UsageOnStandardErrorAndStatus2) {
  QStringList arguments;
  for (const char* argument : GetParam()) arguments << QString::fromUtf8(argument);
  const ProcessResult result = RunValdRead(arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.out.isEmpty());
  // One line that says what is wrong and where the usage is: the 75 lines of help would bury it.
  EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
  EXPECT_TRUE(result.err.endsWith(QStringLiteral(". See vald_read --help.\n"))) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ValdReadBadCommandLine,
    testing::Values(
        std::vector<const char*>{}, std::vector<const char*>{"--bogus", "127.0.0.1"},
        std::vector<const char*>{"--port", "x", "127.0.0.1"},
        std::vector<const char*>{"--port", "0", "127.0.0.1"},
        std::vector<const char*>{"--port", "65536", "127.0.0.1"}, std::vector<const char*>{"--port"},
        std::vector<const char*>{"--decimal-separator", "ab", "127.0.0.1"},
        std::vector<const char*>{"--decimal-separator", "\xE4\xB8\xAD", "127.0.0.1"},
        std::vector<const char*>{"--time", "2023-13-01 10:00", "127.0.0.1"},
        std::vector<const char*>{"--out", "/tmp"}, std::vector<const char*>{"--jobs", "0", "127.0.0.1"},
        std::vector<const char*>{"--jobs", "257", "127.0.0.1"},
        std::vector<const char*>{"--time-zone", "Mars/Olympus_Mons", "127.0.0.1"},
        std::vector<const char*>{"--time-zone", "Budapest", "127.0.0.1"},
        std::vector<const char*>{"--time-zone", "garbage", "127.0.0.1"},
        std::vector<const char*>{"--time-zone", "Cet", "127.0.0.1"},
        std::vector<const char*>{"--full-every", "a day", "127.0.0.1"},
        std::vector<const char*>{"--no-files", "--archive", "off", "127.0.0.1"},
        std::vector<const char*>{"--mqtt", "http://broker.invalid", "127.0.0.1"},
        std::vector<const char*>{"--mqtt", "mqtt://hall:secret@broker.invalid", "127.0.0.1"},
        std::vector<const char*>{"--mqtt-expire", "600", "127.0.0.1"},
        std::vector<const char*>{"--mqtt", "mqtt://broker.invalid", "--mqtt-expire", "-1", "127.0.0.1"},
        std::vector<const char*>{"--mqtt", "mqtt://broker.invalid", "--mqtt-expire", "an hour",
                                 "127.0.0.1"}));

// Options that cannot give a usable file are refused before any device is read.
struct RefusedOptionCase {
  const char* label;
  const char* out;      // inside the test's folder, which holds an empty file "file"
  const char* time;     // local time in Budapest
  const char* message;  // the start of standard error, <out> standing for the output folder
};

class ValdReadRefusedOption : public testing::TestWithParam<RefusedOptionCase> {};

TEST_P(ValdReadRefusedOption, Status2BeforeAnyDeviceIsRead) {
  const RefusedOptionCase& c = GetParam();
  RunningSimulator device(FixedSimulatorConfig(21, 50));
  TempFolder folder;
  folder.Write(QStringLiteral("file"), "");
  const QString out = folder.File(QString::fromUtf8(c.out));
  const ProcessResult result =
      RunValdRead({QStringLiteral("--port"), QString::number(device.Port()), QStringLiteral("--out"), out,
                   QStringLiteral("--time"), QString::fromUtf8(c.time), QStringLiteral("127.0.0.1")},
                  QStringLiteral("C.UTF-8"), QStringLiteral("Europe/Budapest"));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.err.startsWith(QString::fromUtf8(c.message).replace(QStringLiteral("<out>"), out)))
      << result.err.toStdString();
  EXPECT_TRUE(device.Requests().isEmpty());
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
}

INSTANTIATE_TEST_SUITE_P(
    Options, ValdReadRefusedOption,
    testing::Values(
        RefusedOptionCase{"MissingFolder", "missing", "2024-03-31 01:30",
                          "Bad output folder \"<out>\": it does not exist. See vald_read --help.\n"},
        RefusedOptionCase{"FileAsFolder", "file", "2024-03-31 01:30",
                          "Bad output folder \"<out>\": it is not a folder. See vald_read --help.\n"},
        RefusedOptionCase{"DaylightSavingGap", ".", "2024-03-31 02:30",
                          "Bad time \"2024-03-31 02:30\": it does not exist in local time"}),
    [](const auto& info) { return std::string(info.param.label); });

// A decimal separator that would break the files' columns or numbers, refused by vald_read and by the
// start of the program, which uses the system's separator instead and says so once.
struct RefusedSeparatorCase {
  const char* label;
  char separator;
  bool endsTheCfgIniLine;  // the setting then has no value at all: the system's, without a word
};

class RefusedDecimalSeparator : public testing::TestWithParam<RefusedSeparatorCase> {};

TEST_P(RefusedDecimalSeparator, RefusedByValdReadAndByCfgIni) {
  const RefusedSeparatorCase& c = GetParam();
  RunningSimulator device(FixedSimulatorConfig(21, 50));
  TempFolder folder;
  const ProcessResult result = RunValdRead(ReadArguments(
      device.Port(), folder.Path(), FromWin1250(QByteArray(1, c.separator)), {QStringLiteral("127.0.0.1")}));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.err.startsWith(QStringLiteral("Bad decimal separator \"")));
  EXPECT_TRUE(result.err.contains(QStringLiteral(
      "not a digit, a sign (+ -), a quote (' \"), the column separator ; or a control character.")))
      << result.err.toStdString();
  EXPECT_TRUE(device.Requests().isEmpty());

  folder.Write(QStringLiteral("cfg.ini"), "DecimalSeparator=" + QByteArray(1, c.separator) + "\r\n");
  SharedState state;
  WindowModel view;
  DeviceLink link;
  Environment env;
  env.programFolder = folder.Path();
  env.systemDecimalSeparator = ',';
  const QStringList notices = RunCreationStep(state, view, link, env);
  EXPECT_EQ(state.DecimalSeparatorText, QByteArray(","));
  EXPECT_EQ(notices.size(), c.endsTheCfgIniLine ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, RefusedDecimalSeparator,
    testing::Values(
        RefusedSeparatorCase{"ColumnSeparator", ';', false}, RefusedSeparatorCase{"Zero", '0', false},
        RefusedSeparatorCase{"Nine", '9', false}, RefusedSeparatorCase{"Plus", '+', false},
        RefusedSeparatorCase{"Minus", '-', false}, RefusedSeparatorCase{"Apostrophe", '\'', false},
        RefusedSeparatorCase{"Quote", '"', false}, RefusedSeparatorCase{"Tab", '\t', false},
        RefusedSeparatorCase{"Escape", '\x1b', false}, RefusedSeparatorCase{"Delete", '\x7f', false},
        RefusedSeparatorCase{"UndefinedByte", '\x81', false},
        RefusedSeparatorCase{"CarriageReturn", '\r', true}, RefusedSeparatorCase{"LineFeed", '\n', true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
