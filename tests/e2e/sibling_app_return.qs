# Started again from the sibling app, the main menu shows its return button; a tap on it opens
# the sibling app by its own address, and then this app ends.
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name mcAccept
advance 2000
lifecycle deactivate
invoke pennowickdrumlet://drumlet
lifecycle activate
advance 2000
tap-name but_retShelf
advance 100
expect-trace link opened: pennowickdrumlet://
