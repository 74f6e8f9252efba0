#pragma once
// The prompts port for tests: every question is recorded, and the answers come from a script
// (OK for a box with only OK, Cancel otherwise, once the script is used up).
#include "ui/ShellPrompts.h"

#include <deque>
#include <functional>
#include <vector>

namespace testcommon {

class ScriptedPrompts : public ShellPrompts {
public:
    Answer Ask(const Request& request) override
    {
        asked.push_back(request);
        if (whileAsking) {
            whileAsking(request);
        }
        if (answers.empty()) {
            return request.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<int> AskedIds() const
    {
        std::vector<int> ids;
        for (const Request& request : asked) {
            ids.push_back(request.stringId);
        }
        return ids;
    }

    std::vector<Request> asked;
    std::deque<Answer> answers;
    // Runs while a box is open, as the events a real box lets through would.
    std::function<void(const Request&)> whileAsking;
};

}  // namespace testcommon
