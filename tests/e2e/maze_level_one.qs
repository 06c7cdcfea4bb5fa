# Level 1's mazes played as a child plays them: from the main menu (the terms accepted) through
# the level menu into the first level; each maze's commands dropped from the panel onto its gaps
# (the solution quorbit-maze check finds), Go on the target, the caterpillar's run, the next maze;
# after the third the maze game asks for the feeding game. Screenshots of each step, on every
# device profile (each has mazes of its own).
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name mcAccept
advance 2000
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment1
until-label game 15000
advance 4500
screenshot maze-intro-help.png
maze-until ready 40000
# its new command's help movie played through, to the last frame, with its voice
expect-trace help movie QRB_Help_Forward over at frame 120/120
maze-expect round=1/3 level=1 enable=1 failures=0
maze-expect panel forward(new)
screenshot maze1-ready.png
maze-solve
maze-expect locked
screenshot maze1-solved.png
maze-go
advance 700
screenshot maze1-running.png
maze-until ready 40000
maze-expect round=2/3
maze-solve
maze-go
maze-until ready 40000
maze-expect round=3/3
maze-solve
screenshot maze3-solved.png
maze-go
maze-until feeding 40000
screenshot maze-done.png
