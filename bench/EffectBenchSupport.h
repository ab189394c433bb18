// What the particle benchmarks share: the effect both the kit's frame and the
// effects manager's frame run 30 times over. 100 particles a second living
// one second, 100 live per emitter, in two layers of different blending, with
// noise and a colour gradient, as the game's effects have.
#pragma once

inline constexpr const char* kBenchEffect = R"(
effect bench
picture dot
  image dot 16
end
emitter bench
  spread 6.283
  shape ellipse
  shape_width 40
  shape_height 20
  layer glow
    picture 1
    additive 1
    rate 60
    life 50
    velocity 80
    velocity_var 0.3
    motion 200
    spin 1
    size_life 0:1 1:0.3
    visibility_life 0:1 1:0
    gradient 0:1,1,0.6,1 1:1,0.3,0,1
  end
  layer smoke
    picture 1
    additive 0
    rate 40
    life 50
    velocity 30
    weight 0.05
    visibility_life 0:0.8 1:0
  end
end
)";
