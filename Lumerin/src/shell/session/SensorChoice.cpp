/*
 * Picks the sensor choice to begin with from the set-up context; a debug run or command-line file
 * outranks a running playback, which outranks the stored settings.
 */
#include "session/SensorChoice.h"

SensorChoice LoadSensorChoice(const SensorSetupContext& context)
{
    SensorChoice choice;
    if (context.debug || context.commandLineFile) {
        choice.mode = SensorChoice::kPlayback;
        choice.address = context.storedAddress;
        choice.file = context.storedFile;
        choice.startupCheck = false;
    } else if (context.playback) {
        // While playing, mode and prompt come from the kept values, but the file is the playing
        // one.
        choice.mode = context.keptMode;
        choice.address = context.storedAddress;
        choice.file = context.playingFile;
        choice.startupCheck = !context.keptPromptAtStartup;
    } else {
        choice.mode = context.storedMode;
        choice.address = context.storedAddress;
        choice.file = context.storedFile;
        choice.startupCheck = !context.promptAtStartup;
    }
    return choice;
}
