#pragma once
// The variable bindings of the console's two traps, built without sending anything, and the
// value conversions they share.

#include "agent/SnmpDataSource.h"
#include "engine/SnmpTypes.h"
#include "engine/SnmpVarBind.h"
#include "traps/TrapContext.h"
#include "traps/TrapTracking.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trap_oid {
inline constexpr char kSysUpTime[] = "1.3.6.1.2.1.1.3.0";
inline constexpr char kSnmpTrapOid[] = "1.3.6.1.6.3.1.1.4.1.0";
inline constexpr char kInterfererAlarm[] = "1.3.6.1.4.1.49307.1.1.0.1";
inline constexpr char kAlarmCleared[] = "1.3.6.1.4.1.49307.1.1.0.2";
// The objects .1 to .35 hang under this prefix.
inline constexpr char kObjectPrefix[] = "1.3.6.1.4.1.49307.1.1.1.";
}  // namespace trap_oid

// Texts of the string table the traps use.
namespace trap_text {
inline constexpr int NO_CHANNELS = 372;
inline constexpr int CHANNEL_RUN = 405;
inline constexpr int CHANNEL_SEPARATOR = 406;
inline constexpr int NO_CLASSIFIER = 592;
inline constexpr int UNKNOWN_MODULATION = 623;
}  // namespace trap_text

inline constexpr std::size_t kTrapTextBytes = 199;

// UTF-8 of a UTF-16 text, cut to at most maxBytes without splitting a character. Unpaired
// surrogates become "?".
std::string TrapUtf8(std::u16string_view text, std::size_t maxBytes = kTrapTextBytes);
// The same cut for a text that is UTF-8 already.
std::string TrapUtf8Cut(std::string_view utf8, std::size_t maxBytes = kTrapTextBytes);
// Nearest integer, halves away from zero, clamped to the 32-bit range (NaN gives 0).
std::int32_t TrapRound(double value);
// The low 32 bits of a 64-bit value as a signed number.
std::int32_t TrapLow32(std::uint64_t value);
// Hundredths of a second from the start to the data time; 0 when the data time is earlier.
std::uint32_t TrapUpTime(std::int64_t dataTime, std::int64_t startTime);

std::string TrapModulationText(int modulation, TrapContext& context);
std::string TrapChannelText(const Interferer& record, TrapContext& context);
std::string TrapCategoryText(const Interferer& record, SnmpDataSource* session, TrapContext& context);

// session null: no session open. source: the address object .2 carries.
std::vector<SnmpVarBind> BuildInterfererAlarmBindings(const interferAlarmTrackingInfo_tag& entry,
                                                      const Interferer& record, SnmpDataSource* session,
                                                      TrapContext& context, const SnmpIpAddress& source);
std::vector<SnmpVarBind> BuildAlarmClearedBindings(const interferAlarmTrackingInfo_tag& entry, TrapContext& context,
                                                   const SnmpIpAddress& source);
