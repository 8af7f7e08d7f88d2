# fish completion for trawlix
complete -c trawlix -s h -l help -d 'print the help'
complete -c trawlix -l version -d 'print the version'
complete -c trawlix -a auto -d 'start with the desktop session'
