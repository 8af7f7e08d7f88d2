# bash completion for trawlix-cli and trawlix

_trawlix_cli() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    --path|--exclude-path)
      COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --rules|--output|--log)
      COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --format)
      COMPREPLY=($(compgen -W "paths list html xls lines" -- "$cur")); return ;;
    --attr)
      COMPREPLY=($(compgen -W "archive= readonly= hidden= system= directory= compressed= encrypted= offline= reparsepoint= sparsefile= temporary=" -- "$cur"))
      compopt -o nospace 2>/dev/null; return ;;
    --name|--exclude|--min-level|--max-level|--min-size|--max-size|--created-after|--created-before|--modified-after|--modified-before|--accessed-after|--accessed-before|--content|--regex|--name-regex|--jobs)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--name --name-regex --path --exclude --exclude-path --no-subfolders --min-level
      --max-level --folders --attr --min-size --max-size --created-after --created-before
      --modified-after --modified-before --accessed-after --accessed-before --content --unicode
      --hex --match-case --whole-word --wildcard --regex --documents --rules --changes --format
      --output --log --threaded
      --jobs --stats --help --version" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -d -- "$cur"))
}
complete -F _trawlix_cli trawlix-cli

_trawlix() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur") $(compgen -W "auto" -- "$cur"))
}
complete -F _trawlix trawlix
