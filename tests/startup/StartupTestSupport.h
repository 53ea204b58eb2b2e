#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/core/Scene.h"

namespace fh::test {

// The headless fixture plus what start-up tests share.
class StartupFixture : public HeadlessFixture {
protected:
    // An empty scene under a build index, for scenes a test only needs to reach.
    void RegisterMarkerScene(int index, std::string name) {
        engine().RegisterScene(index, name, [name](Scene& s) { s.CreateGameObject(name + "Root"); });
    }

    static int ActiveIndex() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex() : -1;
    }

    // Steps frames until `done` holds, for work a worker thread finishes (a file
    // fetch); a generous bound makes a fault fail instead of hang.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
};

}  // namespace fh::test
