# The partner promotion, offered once per run when the partner service chose a variant (here
# "var_b", kept in the record): the dialog over the main menu, its store button behind the partner
# gate (a right answer opens the partner's install link, the dialog stays), continue ends it; a
# second start shows it again and the back key closes its gate, then the dialog, and leaves the
# app running.
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
advance 1500
expect-named theAppstoreButton
screenshot 01-partner-dialog.png
tap-name theAppstoreButton
advance 300
screenshot 02-partner-gate.png
gate-answer right
advance 600
expect-trace menus: link opened: https://pondle.app.link/quorbit
expect-named theContinueButton
tap-name theContinueButton
advance 300
tap-name playGame1
until-label levelMenu 3000
