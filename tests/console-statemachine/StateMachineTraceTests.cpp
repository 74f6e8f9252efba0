// The "SSM" lines of a scripted sequence of operations, against a golden log.

#include "StateMachineRig.h"

#include "support/Trace.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using smtest::Rig;

// The trace log's lines written from `start` (a byte offset) on that carry "SSM", each from
// "SSM" to its end.
QStringList SsmLinesSince(std::uintmax_t start)
{
    // Binary mode keeps every byte, so offsets here agree with the file size that LogSize
    // measures.
    std::ifstream in(BTraceLogSingleton::GetInstance().FilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string units;
    // The log holds two-byte units, low byte first: the bytes 53 00 give 'S'. The start must lie
    // on a unit boundary, or the halves of neighbouring units are joined. An odd byte at the end
    // is dropped, and a start past the end gives no lines. The casts to unsigned char stop bytes
    // above 7F from being sign-extended into the high half.
    for (std::size_t at = start; at + 1 < bytes.size(); at += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8));
    QStringList lines;
    for (const QString& line : QString::fromStdU16String(units).split(QStringLiteral("\r\n"))) {
        const qsizetype at = line.indexOf(QStringLiteral("SSM"));
        if (at >= 0)
            lines << line.mid(at);
    }
    return lines;
}

std::uintmax_t LogSize()
{
    // With the error_code overload a failing size query does not throw; the 0 then makes
    // SsmLinesSince read from the beginning.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(BTraceLogSingleton::GetInstance().FilePath(), error);
    return error ? 0 : size;
}

TEST(StateMachineTrace, ScriptedSequenceMatchesGoldenLog)
{
    ASSERT_TRUE(BTraceLogSingleton::GetInstance().HasFile());
    Rig rig;
    Rig* const r = &rig;
    BSensorStateMachine& m = *rig.machine;
    // Measured after the rig is built, so what its construction logs stays out of the comparison.
    const std::uintmax_t start = LogSize();

    // The order is part of the test: the calls act on the state the earlier ones left, and the
    // golden log holds their lines in this sequence.
    EXPECT_EQ(m.GoLive(QStringLiteral("127.0.0.2"), false), 0);
    EXPECT_EQ(m.GoLive(QStringLiteral("127.0.0.2"), true), 0);
    EXPECT_EQ(m.StartRecording(rig.folder.filePath("rec.qrd"), 1, 30), 0);
    EXPECT_EQ(m.StartRecording(rig.folder.filePath("rec.qrd"), 1, 30), -1);
    EXPECT_EQ(m.GoLive(QString(), false), 0);  // stops the recording
    // Pause is refused while live and accepted once InstantReplay has run; pausing a second time
    // is refused again.
    EXPECT_EQ(m.Pause(true), -1);
    EXPECT_EQ(m.InstantReplay(12), 0);
    EXPECT_EQ(m.Pause(true), 0);
    EXPECT_EQ(m.Pause(true), -1);
    EXPECT_EQ(m.SaveReplay(QStringLiteral("kept.qrd")), 0);
    EXPECT_EQ(m.Jump(4), 0);
    EXPECT_EQ(m.GoLive(QStringLiteral("127.0.0.2"), false), 0);
    // With this veto set Disconnect gives -1; it must be cleared before the later calls.
    rig.listener->vetoes = {0};
    EXPECT_EQ(m.Disconnect(false), -1);
    rig.listener->vetoes.clear();
    // The hook drops Jump's result, so the refusal has to show in the trace, while the outer
    // BeginPlayback still returns 0.
    rig.ui.onPump = [r] { r->machine->Jump(1); };  // called from inside: refused
    EXPECT_EQ(m.BeginPlayback(r->RecordingFile()), 0);
    rig.ui.onPump = nullptr;
    EXPECT_EQ(m.BeginPlayback(r->RecordingFile()), 0);
    EXPECT_EQ(m.Disconnect(false), 0);
    EXPECT_EQ(m.Jump(1), -1);
    // A start failure in the live sensor comes back from Restart unchanged.
    rig.live.canned.startSensorResult = 5;
    EXPECT_EQ(m.Restart(), 5);
    EXPECT_EQ(m.Disconnect(true), 0);

    // The temporary folder differs from run to run.
    const QStringList lines = SsmLinesSince(start).replaceInStrings(rig.folder.path(), QStringLiteral("<folder>"));
    QFile golden(QStringLiteral(TEST_SOURCE_DIR "/console-statemachine/golden/ssm-sequence.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    // Text mode and SkipEmptyParts make line ends and a final newline in the golden file
    // irrelevant.
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

}  // namespace
