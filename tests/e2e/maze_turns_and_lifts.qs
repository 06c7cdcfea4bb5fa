# A level-2 maze with a left turn (the testers' jump opens it): a forward card on the turn's gap
# answers nothing there, so it stays loose, and Go with it fails there: only that card is taken
# away. Laid again, the child lifts it out and drops it on the grass (it goes), lays the left turn
# instead (it locks), the forward cards, and the caterpillar turns at the gap on its way to the
# target.
# devices: tablet phone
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
maze-until ready 40000
maze-open 201
maze-until ready 40000
maze-expect maze=201 round=1/3 level=2
maze-expect turnleft(new)
maze-drop forward gap2
maze-expect cell 1 2 gap wants=forward>right command=forward exit=right locked
maze-drop forward gap3
maze-expect gap wants=turnrightup>up command=forward exit=
screenshot loose-card.png
maze-go
maze-until ready 40000
maze-expect failures=1
maze-expect cell 1 2 gap wants=forward>right command=forward exit=right locked
maze-expect cell 2 2 gap wants=turnrightup>up$
maze-drop forward gap3
maze-expect cell 2 2 gap wants=turnrightup>up command=forward
maze-lift 2 2 3 2
maze-expect cell 2 2 gap wants=turnrightup>up$
maze-drop turnleft gap3
maze-expect command=turnleft exit=up locked
maze-solve
advance 600
screenshot turn-solved.png
maze-go
maze-until ready 40000
maze-expect round=2/3 level=2 enable=1
