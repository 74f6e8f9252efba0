#pragma once
// Where definitions find the open session. The program's source asks the session holder;
// tests hand in a source of their own, so that a band or the manager can be tried alone.

class Kestor;

class BBCSessionSource {
public:
    virtual ~BBCSessionSource() = default;
    // The open session, or null.
    virtual Kestor* OpenSession() const = 0;

    // The session holder's current session.
    static const BBCSessionSource& Holder();
};
