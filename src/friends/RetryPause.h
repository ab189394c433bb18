// The pause before a failed request to the social service is asked again, in
// frame time: 30 s after the first failure, doubled after each further one up
// to 4 minutes, and back to 30 s after a success. A failing service is so
// asked a few times an hour instead of at every frame.
#pragma once

class cRetryPause
{
  public:
    static constexpr float kFirstSeconds = 30.0f;
    static constexpr float kLongestSeconds = 240.0f;

    // A request failed: the wait starts with the current pause, and the next
    // pause is twice as long (at most the longest).
    void onFailure();
    // A request succeeded: the next failure waits the first pause again.
    void onSuccess();
    // Counts the frame time while waiting; true once, at the frame the wait
    // ends. Frame times that are not positive count nothing.
    bool update(float dt);

    bool isWaiting() const { return m_waiting; }
    float getNextPause() const { return m_nextPause; }

  private:
    float m_left = 0.0f;
    float m_nextPause = kFirstSeconds;
    bool m_waiting = false;
};
