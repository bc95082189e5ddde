#pragma once
// How long the parental gate rests after failed openings in a row, so a child who keeps tapping
// cannot outlast it. An opening fails when it ends without the answer after at least one key was
// pressed; one closed before any key is no attempt, so a parent who opens and closes the gate is
// never kept out. From the third failure in a row the gate rests FIRST_REST seconds, twice as
// long after each further failure up to LONGEST_REST; a success starts the count again.
// Times are the caller's clock (the gate's is game time). A plain value; main thread.
class GateRest {
public:
    static constexpr int FAILURES_BEFORE_REST = 3;
    static constexpr double FIRST_REST = 30;
    static constexpr double LONGEST_REST = 240;

    /// The gate opened: a new attempt starts.
    void opened() { keyPressed_ = false; }
    void keyPressed() { keyPressed_ = true; }
    /// The gate closed at `now`, answered or not.
    void closed(bool answered, double now);
    /// True while a new opening is refused.
    bool resting(double now) const { return now < restUntil_; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
    bool keyPressed_ = false;
    double restUntil_ = 0;
};
