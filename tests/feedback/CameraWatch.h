#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <algorithm>

// A main camera for a test scene that has none.
inline engine::Camera& AddMainCamera(engine::Engine& e, engine::Vector3 at = {0, 0, -10}) {
    auto& go = e.CreateGameObject("Main Camera");
    go.set_tag("MainCamera");
    go.transform().set_position(at);
    return go.AddComponent<engine::Camera>();
}

// Where the drawn camera went over some frames.
struct CameraPath {
    engine::Vector3 start, end;
    float farthest = 0;    // from the start
    float largestTilt = 0; // degrees from the start rotation
};

// Steps `frames` frames, watching the camera as drawing sees it.
inline CameraPath FollowCamera(engine::Engine& e, engine::Camera& cam, int frames) {
    CameraPath path;
    path.start = cam.view().position;
    const engine::Quaternion startRotation = cam.transform().rotation();
    for (int i = 0; i < frames; ++i) {
        e.Step();
        path.farthest = std::max(path.farthest, engine::Vector3::Distance(cam.view().position, path.start));
        path.largestTilt =
            std::max(path.largestTilt, engine::Quaternion::Angle(startRotation, cam.transform().rotation()));
    }
    path.end = cam.view().position;
    return path;
}
