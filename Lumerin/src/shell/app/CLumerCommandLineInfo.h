#pragma once
// The console's command line: a sensor address after the flag d, or one recording, or the
// usage text. Only "-" (or "--") starts a flag, so an absolute path is a recording.
//
//   Lumerin -d 10.0.0.1      connect to the sensor at that address
//   Lumerin -d 10.0.0.1:4000 the same on port 4000 instead of the configured one
//   Lumerin /home/u/x.qrd    play the recording back
//   Lumerin -help            the usage text (also -h, -? and --help)
#include <QString>
#include <QStringList>

class CLumerCommandLineInfo {
public:
    // Parses the arguments Qt left, without the program's name.
    void ParseArguments(const QStringList& arguments);
    // One parameter, without its leading "-" or "--" when it is a flag.
    void ParseParam(const QString& parameter, bool isFlag, bool isLast);

    bool IsHelp() const { return m_help; }
    bool IsAddressExpected() const { return m_address; }
    bool IsAddressValid() const { return m_addressValid; }
    bool IsFile() const { return m_file; }
    bool IsLineValid() const { return m_lineValid; }
    // The address as its four numbers ("abc.0.0.1" gives "0.0.0.1"), followed by ":PORT" when
    // one was given; empty unless valid.
    const QString& GetAddress() const { return m_addressText; }
    // The recording as given.
    const QString& GetFileName() const { return m_fileName; }
    void ClearFile();

private:
    void ParseFlag(const QString& flag);
    void ParseAddress(const QString& given);

    QString m_fileName;
    bool m_help = false;
    bool m_address = false;
    bool m_m = false;
    bool m_s = false;
    bool m_file = false;
    QString m_addressText;
    bool m_lineValid = true;
    bool m_addressValid = false;
};
